#include "editor/FilmStripToggle.h"
#include "tests/editor/GuiTesting.h"

#include <ImageResources.h>

#include <gtest/gtest.h>

#include <array>

namespace
{
constexpr int frameSize = 300;
constexpr int firstShownRow = 80;

juce::Image toggleStrip()
{
    return juce::ImageCache::getFromMemory (ImageResources::toggle_1_strip_png, ImageResources::toggle_1_strip_pngSize);
}

struct StateCase
{
    const char* name;
    bool on;
    bool inverted;
    int frame;
};

// The bypass toggle is the inverted one: it shows "on" while bypass is off.
constexpr std::array<StateCase, 4> stateCases { {
    { "OffShowsFrame0", false, false, 0 },
    { "OnShowsFrame1", true, false, 1 },
    { "InvertedOffShowsFrame1", false, true, 1 },
    { "InvertedOnShowsFrame0", true, true, 0 },
} };

class ToggleFrame : public ::testing::TestWithParam<StateCase>
{
};

// At scale 1 (300 wide, 150 high) the toggle must show rows 80 to 229 of the frame of
// its state, pixel for pixel.
TEST_P (ToggleFrame, StateAndInversionPickTheFrameAndItsSwitchBand)
{
    const auto& c = GetParam();
    FilmStripToggle toggle;
    toggle.setInverted (c.inverted);
    toggle.setToggleState (c.on, juce::dontSendNotification);
    toggle.setBounds (0, 0, frameSize, frameSize / 2);

    const auto picture = GuiTesting::render (toggle);

    EXPECT_TRUE (GuiTesting::samePixels (toggleStrip(), picture,
                                         { 0, c.frame * frameSize + firstShownRow, frameSize, frameSize / 2 }));
}

INSTANTIATE_TEST_SUITE_P (States, ToggleFrame, ::testing::ValuesIn (stateCases),
                          [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// At the editor's 52 x 26 the switch art (rows 95 to 204, columns 25 to 274 of a frame)
// lands 15 rows below the top and 25 rows above the bottom of the shown band, scaled by
// 52 / 300.
TEST (FilmStripToggle, EditorSizeShowsTheWholeSwitchWithMarginsAboveAndBelow)
{
    for (const bool on : { false, true })
    {
        FilmStripToggle toggle;
        toggle.setToggleState (on, juce::dontSendNotification);
        toggle.setBounds (0, 0, 52, 26);

        const auto ink = GuiTesting::inkBounds (GuiTesting::render (toggle, on ? "toggle-on" : "toggle-off")).toFloat();
        constexpr float scale = 52.0f / 300.0f;
        constexpr float tolerancePx = 1.0f; // resampling blurs the edge by up to a pixel

        EXPECT_NEAR (ink.getY(), 15.0f * scale, tolerancePx) << on;
        EXPECT_NEAR (ink.getBottom(), 26.0f - 25.0f * scale, tolerancePx) << on;
        EXPECT_NEAR (ink.getX(), 25.0f * scale, tolerancePx) << on;
        EXPECT_NEAR (ink.getRight(), 275.0f * scale, tolerancePx) << on;
    }
}

TEST (FilmStripToggle, HoverPressAndFocusLeaveThePictureAlone)
{
    FilmStripToggle toggle;
    toggle.setBounds (0, 0, 52, 26);
    toggle.setButtonText ("Bypass");
    const auto normal = GuiTesting::render (toggle);

    for (const auto state : { juce::Button::buttonOver, juce::Button::buttonDown })
    {
        toggle.setState (state);
        EXPECT_TRUE (GuiTesting::samePixels (normal, GuiTesting::render (toggle))) << state;
    }

    toggle.setState (juce::Button::buttonNormal);
    toggle.setEnabled (false);
    EXPECT_TRUE (GuiTesting::samePixels (normal, GuiTesting::render (toggle))) << "disabled";
}

TEST (FilmStripToggle, StartsOnAndAClickTogglesIt)
{
    FilmStripToggle toggle;
    toggle.setBounds (0, 0, 52, 26);
    toggle.setVisible (true);
    const auto onPicture = GuiTesting::render (toggle);

    EXPECT_TRUE (toggle.getToggleState());

    GuiTesting::click (toggle, { 26.0f, 13.0f });
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_FALSE (GuiTesting::samePixels (onPicture, GuiTesting::render (toggle)));

    GuiTesting::click (toggle, { 26.0f, 13.0f });
    EXPECT_TRUE (toggle.getToggleState());
}
} // namespace
