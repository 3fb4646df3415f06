#include "editor/TarnwickAudioProcessorEditor.h"

#include "ImageResources.h"
#include "tests/editor/GuiTesting.h"
#include "tests/engine/ChainTestRig.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace
{
constexpr int blockSize = 480;

// A processor with its editor open; the editor goes first, as the host closes it first.
struct OpenEditor
{
    explicit OpenEditor (int numChannels = 1) : rig (numChannels, blockSize)
    {
        rig.set ("auto_gain", 0.0f);
        editor.reset (rig.processor.createEditor());
    }

    juce::Component& child (int zOrder) const { return *editor->getChildComponent (zOrder); }

    juce::Timer& timer() const { return dynamic_cast<TarnwickAudioProcessorEditor&> (*editor); }

    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            timer().timerCallback();
    }

    // Five seconds of a constant signal: the 300 ms level envelopes have settled to float precision.
    void feedConstant (float value)
    {
        auto signal = constantSignal (rig.processor.getTotalNumInputChannels(), 5 * 48000, value);
        processInBlocks (rig, signal, blockSize);
    }

    // The tone filters take out most of a constant signal: the output meter needs noise.
    void feedNoise (float amplitude)
    {
        auto noise = ChainTestRig::makeNoise (rig.processor.getTotalNumInputChannels(), 5 * 48000, amplitude);
        processInBlocks (rig, noise, blockSize);
    }

    // Bypass as the host sets it. The state's tree follows the parameter on the state's own
    // timer; copying the state brings it up to date at once.
    void setBypass (bool on)
    {
        rig.set ("bypass", on ? 1.0f : 0.0f);
        rig.processor.getValueTreeState().copyState();
    }

    ChainTestRig rig;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// The children in z-order, back to front.
enum Child
{
    inGainKnob,
    outGainKnob,
    gritKnob,
    lintKnob,
    characterKnob,
    dryWetKnob,
    bypassToggle,
    bypassedOverlay,
    autoGainToggle,
    speakerToggle,
    cableImage,
    barDisplay,
    inputMeter,
    outputMeter,
    presetPanel,
    uiSizePicker,
    numChildren
};

struct Placement
{
    const char* name;
    juce::Rectangle<int> at1000; // in a window 1000 wide
    juce::Rectangle<int> at1600; // in a window 1600 wide: the background's own pixels
};

// Products exactly halfway between two integers go to the even one: 52.5 -> 52, 217.5 -> 218,
// 632.5 -> 632, 112.5 -> 112, 87.5 -> 88, 88.5 -> 88.
const std::array<Placement, numChildren> placements { {
    { "inGainKnob", { 121, 399, 37, 37 }, { 194, 638, 59, 59 } },
    { "outGainKnob", { 806, 399, 37, 37 }, { 1289, 639, 59, 59 } },
    { "gritKnob", { 331, 218, 63, 63 }, { 529, 348, 101, 101 } },
    { "lintKnob", { 632, 218, 63, 63 }, { 1012, 348, 101, 101 } },
    { "characterKnob", { 723, 218, 63, 63 }, { 1157, 348, 101, 101 } },
    { "dryWetKnob", { 344, 325, 37, 37 }, { 551, 520, 59, 59 } },
    { "bypassToggle", { 125, 121, 52, 26 }, { 200, 194, 84, 42 } },
    // y: 127 / 2 + 155 = 218, less 23.75 * 2/3 = 202.17; at 1600: 203 / 2 + 248 - 25.33 = 323.67.
    { "bypassedOverlay", { 467, 202, 109, 24 }, { 747, 324, 174, 38 } },
    { "autoGainToggle", { 114, 326, 52, 26 }, { 182, 522, 84, 42 } },
    { "speakerToggle", { 484, 433, 52, 26 }, { 775, 693, 84, 42 } },
    { "cableImage", { 456, 377, 19, 81 }, { 729, 603, 30, 130 } },
    { "barDisplay", { 456, 155, 127, 112 }, { 730, 248, 203, 180 } },
    { "inputMeter", { 264, 69, 40, 366 }, { 423, 111, 64, 586 } },
    { "outputMeter", { 899, 69, 40, 366 }, { 1438, 111, 64, 586 } },
    { "presetPanel", { 650, 88, 209, 88 }, { 1040, 140, 335, 141 } },
    { "uiSizePicker", { 856, 36, 106, 19 }, { 1370, 57, 169, 30 } },
} };

// The bar display's levels, oldest first, read from its picture: a bar of level L is drawn
// (int) (L * height) pixels high, so at 1000 pixels high a level reads to within 0.001.
// At 400 wide each of the 20 bars has a 20-pixel slot and covers its column 10.
constexpr int barsHigh = 1000;
constexpr float barTolerance = 1.0f / barsHigh;

std::array<float, 20> barLevels (juce::Component& display)
{
    display.setSize (400, barsHigh);
    const auto picture = display.createComponentSnapshot (display.getLocalBounds());
    std::array<float, 20> levels {};

    for (size_t bar = 0; bar < levels.size(); ++bar)
    {
        int lit = 0;

        for (int y = 0; y < barsHigh; ++y)
            lit += picture.getPixelAt ((int) bar * 20 + 10, y).getAlpha() > 127 ? 1 : 0;

        levels[bar] = (float) lit / barsHigh;
    }

    return levels;
}

float newestBar (juce::Component& display) { return barLevels (display).back(); }
} // namespace

TEST (TarnwickAudioProcessorEditor, OpensAtTheFixedSizeWithSixteenChildrenInZOrder)
{
    OpenEditor open;
    auto& editor = *open.editor;

    EXPECT_EQ (editor.getWidth(), 1000);
    EXPECT_EQ (editor.getHeight(), 500);
    EXPECT_FALSE (editor.isResizable());
    ASSERT_EQ (editor.getNumChildComponents(), (int) numChildren);

    for (int i : { inGainKnob, outGainKnob, gritKnob, lintKnob, characterKnob, dryWetKnob })
        EXPECT_NE (dynamic_cast<TaKnob*> (&open.child (i)), nullptr) << placements[(size_t) i].name;

    for (int i : { bypassToggle, autoGainToggle, speakerToggle })
        EXPECT_NE (dynamic_cast<FilmStripToggle*> (&open.child (i)), nullptr) << placements[(size_t) i].name;

    for (int i : { bypassedOverlay, cableImage })
        EXPECT_NE (dynamic_cast<ImageComponent*> (&open.child (i)), nullptr) << placements[(size_t) i].name;

    for (int i : { inputMeter, outputMeter })
        EXPECT_NE (dynamic_cast<TaMeter2*> (&open.child (i)), nullptr) << placements[(size_t) i].name;

    EXPECT_NE (dynamic_cast<BarWaveformDisplay*> (&open.child (barDisplay)), nullptr);
    EXPECT_NE (dynamic_cast<PresetPanel*> (&open.child (presetPanel)), nullptr);
    EXPECT_NE (dynamic_cast<UISizePicker*> (&open.child (uiSizePicker)), nullptr);

    // Until the first tick only the overlay is hidden.
    for (int i = 0; i < numChildren; ++i)
        EXPECT_EQ (open.child (i).isVisible(), i != bypassedOverlay) << placements[(size_t) i].name;
}

TEST (TarnwickAudioProcessorEditor, EditorAndPresetPanelUseTheProcessorsLook)
{
    OpenEditor open;
    auto& look = open.rig.processor.getPluginLookAndFeel();

    EXPECT_EQ (&open.editor->getLookAndFeel(), &look);
    EXPECT_EQ (&open.child (presetPanel).getLookAndFeel(), &look);
    EXPECT_EQ (&open.child (uiSizePicker).getLookAndFeel(), &look);
}

TEST (TarnwickAudioProcessorEditor, BypassSwitchDrawsTheFrameOfTheOppositeState)
{
    OpenEditor open;
    auto& bypass = dynamic_cast<FilmStripToggle&> (open.child (bypassToggle));
    ASSERT_FALSE (bypass.getToggleState());

    // What a plain switch of the same size shows in either state.
    const auto plainSwitch = [&bypass] (bool on)
    {
        FilmStripToggle plain;
        plain.setBounds (bypass.getBounds());
        plain.setToggleState (on, juce::dontSendNotification);
        return plain.createComponentSnapshot (plain.getLocalBounds());
    };

    const auto drawn = bypass.createComponentSnapshot (bypass.getLocalBounds());
    EXPECT_TRUE (GuiTesting::samePixels (drawn, plainSwitch (true)));
    EXPECT_FALSE (GuiTesting::samePixels (drawn, plainSwitch (false)));
}

TEST (TarnwickAudioProcessorEditor, ChildrenSitAtTheirPixelBoundsRoundedHalfToEven)
{
    OpenEditor open;

    for (size_t i = 0; i < placements.size(); ++i)
        EXPECT_EQ (open.child ((int) i).getBounds(), placements[i].at1000) << placements[i].name;
}

TEST (TarnwickAudioProcessorEditor, LayoutScalesWithTheWidthAloneNotTheHeight)
{
    OpenEditor open;
    open.editor->setSize (1600, 500);

    for (size_t i = 0; i < placements.size(); ++i)
        EXPECT_EQ (open.child ((int) i).getBounds(), placements[i].at1600) << placements[i].name;
}

TEST (TarnwickAudioProcessorEditor, ControlsAreBoundToTheirParameters)
{
    struct Binding
    {
        int child;
        const char* parameterId;
    };

    constexpr std::array<Binding, 9> bindings { {
        { inGainKnob, "in_gain" },
        { outGainKnob, "out_gain" },
        { gritKnob, "grit" },
        { lintKnob, "lint" },
        { characterKnob, "character" },
        { dryWetKnob, "dry_wet" },
        { bypassToggle, "bypass" },
        { autoGainToggle, "auto_gain" },
        { speakerToggle, "speaker" },
    } };

    OpenEditor open;
    auto& state = open.rig.processor.getValueTreeState();

    for (const auto& binding : bindings)
    {
        SCOPED_TRACE (binding.parameterId);
        auto& control = open.child (binding.child);

        const auto value = [&] { return state.getRawParameterValue (binding.parameterId)->load(); };

        if (auto* slider = dynamic_cast<juce::Slider*> (&control))
        {
            slider->setValue (0.25, juce::sendNotificationSync);
            EXPECT_FLOAT_EQ (value(), 0.25f);
        }
        else
        {
            auto& button = dynamic_cast<juce::Button&> (control);
            button.setToggleState (! button.getToggleState(), juce::sendNotificationSync);
            EXPECT_EQ (value(), button.getToggleState() ? 1.0f : 0.0f);
        }
    }
}

TEST (TarnwickAudioProcessorEditor, MetersMapMinus60To0AndMinus5To1)
{
    struct Case
    {
        float inputGain; // of the constant signal fed in
        float meter;
    };

    // 0 has no logarithm: its level is the -100 dB floor.
    const std::array<Case, 5> cases { {
        { 0.0f, 0.0f },
        { fromDb (-60.0f), 0.0f },
        { fromDb (-32.5f), 0.5f },
        { fromDb (-5.0f), 1.0f },
        { 1.0f, 1.0f },
    } };

    // The settled level is within 0.01 dB of the signal's, which is 0.01 / 55 on the meter.
    constexpr double tolerance = 1.0e-3;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.inputGain);
        OpenEditor open;
        open.feedConstant (c.inputGain);
        open.tick();

        EXPECT_NEAR (dynamic_cast<juce::Slider&> (open.child (inputMeter)).getValue(), c.meter, tolerance);
    }
}

TEST (TarnwickAudioProcessorEditor, OutputMeterShowsTheOutputLevelNotTheInput)
{
    OpenEditor open;
    open.rig.set ("out_gain", 0.3f);
    open.feedNoise (fromDb (-20.0f));
    open.tick();

    const auto outputDb = open.rig.processor.getOutputLevelDb();
    ASSERT_GT (std::abs (outputDb - open.rig.processor.getInputLevelDb()), 5.0f);
    ASSERT_GT (outputDb, -60.0f);
    ASSERT_LT (outputDb, -5.0f);

    EXPECT_NEAR (dynamic_cast<juce::Slider&> (open.child (outputMeter)).getValue(), (outputDb + 60.0f) / 55.0f, 1.0e-6);
}

TEST (TarnwickAudioProcessorEditor, SpeakerModeHidesTheCableOnlyWhenStrictlyAboveHalf)
{
    struct Case
    {
        float rawSpeaker;
        bool cableVisible;
    };

    constexpr std::array<Case, 4> cases { { { 0.0f, true }, { 0.5f, true }, { 0.51f, false }, { 1.0f, false } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rawSpeaker);
        OpenEditor open;
        open.rig.setRaw ("speaker", c.rawSpeaker);
        open.tick();
        EXPECT_EQ (open.child (cableImage).isVisible(), c.cableVisible);
    }
}

TEST (TarnwickAudioProcessorEditor, CableFollowsSpeakerModeAcrossTicks)
{
    OpenEditor open;
    auto& cable = open.child (cableImage);

    open.rig.set ("speaker", 1.0f);
    open.tick();
    EXPECT_FALSE (cable.isVisible());

    open.tick();
    EXPECT_FALSE (cable.isVisible());

    open.rig.set ("speaker", 0.0f);
    open.tick();
    EXPECT_TRUE (cable.isVisible());
}

TEST (TarnwickAudioProcessorEditor, TwoCreateEditorCallsGiveTwoIndependentEditors)
{
    ChainTestRig rig (2, blockSize);
    std::unique_ptr<juce::AudioProcessorEditor> first (rig.processor.createEditor());
    std::unique_ptr<juce::AudioProcessorEditor> second (rig.processor.createEditor());

    ASSERT_NE (dynamic_cast<TarnwickAudioProcessorEditor*> (first.get()), nullptr);
    ASSERT_NE (dynamic_cast<TarnwickAudioProcessorEditor*> (second.get()), nullptr);
    EXPECT_NE (first.get(), second.get());
    EXPECT_TRUE (rig.processor.hasEditor());
    EXPECT_EQ (rig.processor.getActiveEditor(), nullptr);

    // Closing one leaves the other working.
    first.reset();
    rig.set ("speaker", 1.0f);
    static_cast<juce::Timer&> (dynamic_cast<TarnwickAudioProcessorEditor&> (*second)).timerCallback();
    EXPECT_FALSE (second->getChildComponent (cableImage)->isVisible());
}

TEST (TarnwickAudioProcessorEditor, BackgroundIsStretchedOverTheWholeWindow)
{
    struct Spot
    {
        int x, y; // in the editor; the background's pixel is at 1.6 times these
    };

    // Flat areas away from any child: the dark frame at three edges and the light face.
    constexpr std::array<Spot, 4> spots { { { 4, 4 }, { 996, 250 }, { 500, 497 }, { 40, 200 } } };
    // Resampling a flat area moves a channel by a step or two at most.
    constexpr int tolerance = 3;

    OpenEditor open;
    const auto window = open.editor->createComponentSnapshot (open.editor->getLocalBounds(), true, 1.0f);
    const auto background =
        juce::ImageCache::getFromMemory (ImageResources::ta_mockup_1_bg_png, ImageResources::ta_mockup_1_bg_pngSize);

    for (const auto& spot : spots)
    {
        const auto drawn = window.getPixelAt (spot.x, spot.y);
        const auto source = background.getPixelAt (spot.x * 8 / 5, spot.y * 8 / 5);
        SCOPED_TRACE (juce::String (spot.x) + ", " + juce::String (spot.y));
        EXPECT_NEAR (drawn.getRed(), source.getRed(), tolerance);
        EXPECT_NEAR (drawn.getGreen(), source.getGreen(), tolerance);
        EXPECT_NEAR (drawn.getBlue(), source.getBlue(), tolerance);
    }
}

// Writes the whole window at 1000 x 500 and at the three window scales, and once more
// bypassed with speaker mode on, as PNG files into the render folder, for a person to
// look at.
TEST (TarnwickAudioProcessorEditor, RendersToPngWhenAskedTo)
{
    if (GuiTesting::renderFolder() == juce::File())
        GTEST_SKIP() << "set FERROWIND_RENDER_DIR to an absolute path to write the pictures";

    const auto write = [] (juce::Component& editor, const juce::String& name, float scale)
    { GuiTesting::writePng (editor.createComponentSnapshot (editor.getLocalBounds(), true, scale), name); };

    OpenEditor open (2);
    open.feedNoise (fromDb (-20.0f));
    open.tick (40);

    for (auto scale : { 1.0f, 0.75f, 1.01f, 1.3f })
        write (*open.editor, "editor-" + juce::String (juce::roundToInt (scale * 100)), scale);

    open.rig.set ("speaker", 1.0f);
    open.setBypass (true);
    open.tick();
    write (*open.editor, "editor-bypassed", 1.0f);
}

TEST (TarnwickAudioProcessorEditor, EveryFourthTickPushesTheAveragedLevelRaisedBy15Db)
{
    struct Case
    {
        float input; // constant signal fed in
        bool limited;
        float bar; // when limited
    };

    // 0.01 and 1 are the display's limits; the middle case lands between them.
    const std::array<Case, 3> cases {
        { { 0.0f, true, 0.01f }, { fromDb (-30.0f), false, 0.0f }, { 1.0f, true, 1.0f } }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        OpenEditor open;
        open.feedConstant (c.input);
        auto& display = open.child (barDisplay);

        const auto averaged = open.rig.processor.getAveragedLevel();
        const auto expected = c.limited ? c.bar : averaged * 5.623413f;
        ASSERT_TRUE (c.limited || (expected > 0.05f && expected < 0.95f)) << averaged;

        open.tick (3);
        EXPECT_NEAR (newestBar (display), 0.01f, barTolerance) << "a bar before the fourth tick";

        open.tick();
        EXPECT_NEAR (newestBar (display), expected, barTolerance);

        open.tick (4);
        const auto bars = barLevels (display);
        EXPECT_NEAR (bars[18], expected, barTolerance);
        EXPECT_NEAR (bars[19], expected, barTolerance);
        EXPECT_NEAR (bars[17], 0.01f, barTolerance);
    }
}

// The tests tick the editor by hand; in a host its own timer does. Four ticks make one bar,
// so only a 25 ms period gives the display's 100 ms bar interval and 2000 ms of history.
TEST (TarnwickAudioProcessorEditor, TimerRunsEvery25MsSoFourTicksSpanOneBarInterval)
{
    OpenEditor open;

    EXPECT_TRUE (open.timer().isTimerRunning());
    EXPECT_EQ (open.timer().getTimerInterval(), 25);
}

TEST (TarnwickAudioProcessorEditor, BypassStopsBarsButNotTheTickCountAndKeepsTheMeters)
{
    OpenEditor open;
    open.feedConstant (fromDb (-30.0f));
    const auto expected = open.rig.processor.getAveragedLevel() * 5.623413f;
    auto& display = open.child (barDisplay);
    auto& meter = dynamic_cast<juce::Slider&> (open.child (inputMeter));

    open.tick();
    const auto meterBefore = meter.getValue();
    ASSERT_GT (meterBefore, 0.0);

    open.setBypass (true);
    open.feedConstant (0.0f); // publishes nothing while bypassed
    open.tick (5);            // ticks 2 to 6: the fourth pushes nothing
    EXPECT_FALSE (display.isVisible());
    EXPECT_TRUE (open.child (bypassedOverlay).isVisible());
    EXPECT_EQ (meter.getValue(), meterBefore);

    for (auto level : barLevels (display))
        EXPECT_NEAR (level, 0.01f, barTolerance);

    // The count went on while bypassed, so the next bar comes on tick 8, not 4 ticks from now.
    open.setBypass (false);
    open.tick();
    EXPECT_TRUE (display.isVisible());
    EXPECT_FALSE (open.child (bypassedOverlay).isVisible());
    EXPECT_NEAR (newestBar (display), 0.01f, barTolerance);

    open.tick();
    EXPECT_NEAR (newestBar (display), expected, barTolerance);
}
