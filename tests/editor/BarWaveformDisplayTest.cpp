#include "editor/BarWaveformDisplay.h"
#include "tests/editor/GuiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
const juce::Colour barColour (0xff5b4de9);

struct TestDisplay : BarWaveformDisplay
{
    using BarWaveformDisplay::repaintIfDue;
};

bool isBar (const juce::Image& picture, int x, int y) { return picture.getPixelAt (x, y) == barColour; }

// The first column of each run of bar-coloured pixels along a row.
std::vector<int> barStarts (const juce::Image& picture, int row)
{
    std::vector<int> starts;

    for (int x = 0; x < picture.getWidth(); ++x)
        if (isBar (picture, x, row) && (x == 0 || ! isBar (picture, x - 1, row)))
            starts.push_back (x);

    return starts;
}

// The rows of one column that are bar-coloured, as a rectangle of width 1.
juce::Rectangle<int> barRows (const juce::Image& picture, int column)
{
    return GuiTesting::inkBounds (picture, { column, 0, 1, picture.getHeight() });
}

// At the editor's 127 x 112 with 20 bars: pitch 6.35, bars 4 wide, each starting 2
// pixels into its slot.
constexpr std::array<int, 20> editorBarStarts { 2,  8,  14, 21, 27, 33, 40,  46,  52,  59,
                                                65, 71, 78, 84, 90, 97, 103, 109, 116, 122 };

TEST (BarWaveformDisplay, NewDisplayDrawsTwentyOnePixelBarsOnTheMiddleLineAndNothingElse)
{
    TestDisplay display;
    display.setBounds (0, 0, 127, 112);
    const auto picture = GuiTesting::render (display, "bars-new");

    ASSERT_EQ (barStarts (picture, 55), std::vector<int> (editorBarStarts.begin(), editorBarStarts.end()));

    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 127; ++x)
        {
            const auto inBar = y == 55
                               && std::any_of (editorBarStarts.begin(), editorBarStarts.end(),
                                               [x] (int start) { return x >= start && x < start + 4; });
            ASSERT_EQ (picture.getPixelAt (x, y), inBar ? barColour : juce::Colours::transparentBlack)
                << x << ", " << y;
        }
}

struct LevelCase
{
    float level;
    int top;
    int height;
};

std::ostream& operator<< (std::ostream& os, const LevelCase& c)
{
    return os << "level " << c.level << " drawn " << c.height << " rows from " << c.top;
}

// Bars are limited to 0.01 .. 1: 0.01 of 112 rows is 1 row, at 55; a bar of -15 dB
// (0.5623413) is 62 rows at 25.
const std::array<LevelCase, 7> levelCases { {
    { 0.01f, 55, 1 },
    { 1.0f, 0, 112 },
    { 0.5623413f, 25, 62 },
    { 2.0f, 0, 112 },
    { 0.0f, 55, 1 },
    { -0.5f, 55, 1 },
    { std::numeric_limits<float>::quiet_NaN(), 55, 1 },
} };

class PushedLevel : public ::testing::TestWithParam<LevelCase>
{
};

TEST_P (PushedLevel, IsLimitedAndDrawnAsTheNewestBarCentredVertically)
{
    TestDisplay display;
    display.setBounds (0, 0, 127, 112);
    display.pushValue (GetParam().level);

    const auto picture = GuiTesting::render (display);

    EXPECT_EQ (barRows (picture, 123), juce::Rectangle<int> (123, GetParam().top, 1, GetParam().height));
    EXPECT_EQ (barRows (picture, 117), juce::Rectangle<int> (117, 55, 1, 1)) << "the bar before is still the lowest";
}

INSTANTIATE_TEST_SUITE_P (Levels, PushedLevel, ::testing::ValuesIn (levelCases));

// Levels 0.05, 0.10 .. 1.00 fill the ring oldest to newest; one more push drops the
// first and moves every bar one slot to the left.
TEST (BarWaveformDisplay, PushesScrollLeftAndTheTwentyFirstReplacesTheOldest)
{
    TestDisplay display;
    display.setBounds (0, 0, 127, 112);

    auto heightOfBar = [] (const juce::Image& picture, int slot)
    { return barRows (picture, editorBarStarts[(size_t) slot] + 1).getHeight(); };
    auto expectedHeight = [] (int push) { return (int) (112.0f * 0.05f * (float) push); };

    for (int push = 1; push <= 20; ++push)
        display.pushValue (0.05f * (float) push);

    const auto full = GuiTesting::render (display, "bars-ramp");
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_EQ (heightOfBar (full, slot), expectedHeight (slot + 1)) << "slot " << slot;

    display.pushValue (0.01f);

    const auto scrolled = GuiTesting::render (display);
    for (int slot = 0; slot < 19; ++slot)
        EXPECT_EQ (heightOfBar (scrolled, slot), expectedHeight (slot + 2)) << "slot " << slot;
    EXPECT_EQ (heightOfBar (scrolled, 19), 1);
}

// The last bar starts at 155 and would cover column 160: the bounds clip it.
TEST (BarWaveformDisplay, LastBarIsClippedAtTheRightEdgeOfAWiderDisplay)
{
    TestDisplay display;
    display.setBounds (0, 0, 160, 112);

    const auto starts = barStarts (GuiTesting::render (display), 55);

    ASSERT_EQ (starts.size(), 20u);
    EXPECT_EQ (starts.front(), 3);
    EXPECT_EQ (starts.back(), 155);
    EXPECT_TRUE (isBar (GuiTesting::render (display), 159, 55));
}

struct RingCase
{
    float historyLengthMs;
    float barIntervalMs;
    size_t bars;
};

std::ostream& operator<< (std::ostream& os, const RingCase& c)
{
    return os << c.historyLengthMs << " ms / " << c.barIntervalMs << " ms: " << c.bars << " bars";
}

// History / interval rounds halfway to the even count; an interval of 0 leaves no bars.
constexpr std::array<RingCase, 4> ringCases { {
    { 2000.0f, 100.0f, 20 },
    { 2050.0f, 100.0f, 20 },
    { 2150.0f, 100.0f, 22 },
    { 2000.0f, 0.0f, 0 },
} };

class RingSize : public ::testing::TestWithParam<RingCase>
{
};

TEST_P (RingSize, HistoryOverIntervalGivesTheBarCountAndResetsEveryBar)
{
    TestDisplay display;
    display.setBounds (0, 0, 127, 112);
    display.pushValue (1.0f);

    display.setBarIntervalMs (GetParam().barIntervalMs);
    display.setHistoryLengthMs (GetParam().historyLengthMs);
    display.pushValue (1.0f); // must neither crash nor write outside an empty ring

    display.setHistoryLengthMs (GetParam().historyLengthMs); // resets the bars again
    const auto picture = GuiTesting::render (display);

    EXPECT_EQ (barStarts (picture, 55).size(), GetParam().bars);
    EXPECT_TRUE (barStarts (picture, 54).empty()) << "a pushed bar survived the reset";
}

INSTANTIATE_TEST_SUITE_P (Lengths, RingSize, ::testing::ValuesIn (ringCases));

// Fifteen pushes, then a ring of 10: the next push must land in the ring, as its newest bar.
TEST (BarWaveformDisplay, ShrinkingTheRingBelowTheNextBarKeepsPushesInsideIt)
{
    TestDisplay display;
    display.setBounds (0, 0, 127, 112);

    for (int push = 0; push < 15; ++push)
        display.pushValue (0.5f);

    display.setHistoryLengthMs (1000.0f);
    display.pushValue (1.0f);

    const auto picture = GuiTesting::render (display);
    const auto starts = barStarts (picture, 55);

    ASSERT_EQ (starts.size(), 10u);
    EXPECT_EQ (barRows (picture, starts.back()).getHeight(), 112);
}

// The vertical blank comes far more often than bars do: the display repaints at most
// once per half bar interval, and the first blank always repaints.
TEST (BarWaveformDisplay, RepaintsOnlyWhenHalfABarIntervalHasPassed)
{
    TestDisplay display;

    struct Blank
    {
        double nowMs;
        bool repaints;
    };

    for (const auto& blank : { Blank { 1000.0, true }, Blank { 1016.7, false }, Blank { 1049.9, false },
                               Blank { 1050.0, true }, Blank { 1066.7, false }, Blank { 1120.0, true } })
        EXPECT_EQ (display.repaintIfDue (blank.nowMs), blank.repaints) << blank.nowMs;

    display.setBarIntervalMs (200.0f);
    EXPECT_FALSE (display.repaintIfDue (1219.0));
    EXPECT_TRUE (display.repaintIfDue (1220.0));
}

// Counts the paints that the window asks of the display.
struct CountingDisplay : BarWaveformDisplay
{
    void paint (juce::Graphics& g) override
    {
        ++paints;
        BarWaveformDisplay::paint (g);
    }

    int paints = 0;
};

// In a host nothing else repaints the display: a window paints it once or twice as it
// appears and then never again, so a run of paints can only come from the vertical blank
// of the window that shows it. On Linux the blank is a timer of the window's peer, so the
// display must be on screen and the message loop running.
TEST (BarWaveformDisplay, VerticalBlankOfItsWindowKeepsRepaintingIt)
{
    GuiTesting::ignoreXErrorsAsHostsDo();

    juce::Component window;
    CountingDisplay display;
    display.setBounds (0, 0, 127, 112);
    window.setBounds (100, 100, 127, 112);
    window.addAndMakeVisible (display);
    window.addToDesktop (0);
    window.setVisible (true);

    // One repaint per 50 ms makes ten paints in about half a second; the deadline is
    // twenty times that, for a loaded machine.
    constexpr int paintsWanted = 10;
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;

    while (display.paints < paintsWanted && juce::Time::getMillisecondCounter() < deadline)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    EXPECT_GE (display.paints, paintsWanted);

    window.removeFromDesktop();
    GuiTesting::deliverPendingMessages();
}
} // namespace
