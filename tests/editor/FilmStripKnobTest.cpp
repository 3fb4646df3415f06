#include "editor/FilmStripSlider.h"
#include "editor/TaKnob.h"
#include "tests/editor/GuiTesting.h"

#include <ImageResources.h>

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace
{
constexpr int frameSize = 300;

juce::Image knobStrip()
{
    return juce::ImageCache::getFromMemory (ImageResources::knob_cutout_strip_png,
                                            ImageResources::knob_cutout_strip_pngSize);
}

struct FrameCase
{
    double value;
    int frame;
};

// Halfway products go to the even frame: 0.25 x 54 = 13.5 shows 14, 0.75 x 54 = 40.5 shows 40.
std::ostream& operator<< (std::ostream& os, const FrameCase& c)
{
    return os << "value " << c.value << " frame " << c.frame;
}

constexpr std::array<FrameCase, 7> frameCases { {
    { 0.0, 0 },
    { 0.01, 1 },
    { 0.25, 14 },
    { 0.5, 27 },
    { 0.75, 40 },
    { 0.99, 53 },
    { 1.0, 54 },
} };

class KnobFrame : public ::testing::TestWithParam<FrameCase>
{
};

// At the strip's own size the knob must show the chosen frame pixel for pixel; the
// neighbouring frames differ by 5 degrees of pointer, so an off-by-one frame fails.
TEST_P (KnobFrame, ValueShowsItsFrameWithHalfwayGoingToTheEvenFrame)
{
    TaKnob knob;
    knob.setBounds (0, 0, frameSize, frameSize);
    knob.setValue (GetParam().value, juce::dontSendNotification);

    const auto picture = GuiTesting::render (knob);

    EXPECT_TRUE (
        GuiTesting::samePixels (knobStrip(), picture, { 0, GetParam().frame * frameSize, frameSize, frameSize }));
}

INSTANTIATE_TEST_SUITE_P (Values, KnobFrame, ::testing::ValuesIn (frameCases));

TEST (TaKnob, StartsAsAnUnattachedRotaryKnobAtHalfWithoutTextBox)
{
    TaKnob knob;

    EXPECT_EQ (knob.getValue(), 0.5);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
}

// Listeners, the parameter attachment among them, hear every step of a drag, not just the release.
TEST (TaKnob, DragReportsEveryStepToListenersBeforeRelease)
{
    struct Counter : juce::Slider::Listener
    {
        int changes = 0;
        void sliderValueChanged (juce::Slider*) override { ++changes; }
    } counter;

    TaKnob knob;
    knob.setBounds (0, 0, 63, 63);
    knob.addListener (&counter);

    const juce::Point<float> start (31.0f, 31.0f);
    knob.mouseDown (GuiTesting::mouseEvent (knob, start, start, false));

    for (int step = 1; step <= 3; ++step)
        knob.mouseDrag (GuiTesting::mouseEvent (knob, start.translated (0.0f, -10.0f * (float) step), start, true));

    EXPECT_GT (knob.getValue(), 0.5);
    EXPECT_EQ (counter.changes, 3);
    knob.removeListener (&counter);
}

// The frame is drawn from the top-left corner, scaled by width / 300: the art of the
// rendered knob sits where the frame's art lands at that scale.
TEST (TaKnob, FrameIsScaledToTheKnobsWidth)
{
    const auto frameInk = GuiTesting::inkBounds (knobStrip(), { 0, 27 * frameSize, frameSize, frameSize })
                              .translated (0, -27 * frameSize)
                              .toFloat();

    for (const int size : { 37, 63 })
    {
        TaKnob knob;
        knob.setBounds (0, 0, size, size);

        const auto ink = GuiTesting::inkBounds (GuiTesting::render (knob, "knob-" + juce::String (size)));
        const auto expected = frameInk * ((float) size / (float) frameSize);

        constexpr float tolerancePx = 1.0f; // resampling blurs the edge by up to a pixel
        EXPECT_NEAR ((float) ink.getX(), expected.getX(), tolerancePx) << size;
        EXPECT_NEAR ((float) ink.getY(), expected.getY(), tolerancePx) << size;
        EXPECT_NEAR ((float) ink.getRight(), expected.getRight(), tolerancePx) << size;
        EXPECT_NEAR ((float) ink.getBottom(), expected.getBottom(), tolerancePx) << size;
    }
}

TEST (FilmStripSlider, StripThatFailsToDecodeDrawsNothing)
{
    const char notAPicture[] = "not a picture";
    FilmStripSlider slider (notAPicture, (int) sizeof (notAPicture));
    slider.setBounds (0, 0, 40, 40);

    EXPECT_TRUE (GuiTesting::inkBounds (GuiTesting::render (slider)).isEmpty());
}
} // namespace
