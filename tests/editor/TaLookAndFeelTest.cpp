#include "editor/TaLookAndFeel.h"
#include "tests/editor/GuiTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace
{
// On Linux the look draws "Arial" text in its metric twin, Liberation Sans.
#if JUCE_LINUX
const juce::String expectedTypeface = "Liberation Sans";
#else
const juce::String expectedTypeface = "Arial";
#endif

const juce::Colour violetGrey { 0xff9c94a9 };

// Blending the same colour twice, or un-premultiplying a partly covered pixel, can move
// a channel by one or two steps.
::testing::AssertionResult closeTo (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    for (auto channel :
         { &juce::Colour::getAlpha, &juce::Colour::getRed, &juce::Colour::getGreen, &juce::Colour::getBlue })
        if (std::abs ((int) (actual.*channel)() - (int) (expected.*channel)()) > tolerance)
            return ::testing::AssertionFailure()
                   << actual.toDisplayString (true) << " is not " << expected.toDisplayString (true);

    return ::testing::AssertionSuccess();
}

struct FontCase
{
    const char* widget;
    int height;
    float expected;
};

constexpr std::array<FontCase, 10> fontCases { {
    { "comboBox", 30, 16.0f },
    { "comboBox", 20, 12.0f },
    { "comboBox", 0, 0.1f },
    { "label", 100, 40.0f },
    { "label", 10, 6.0f },
    { "label", 0, 0.1f },
    { "textButton", 30, 16.0f },
    { "textButton", 20, 12.0f },
    { "textButton", 0, 0.1f },
    { "popupMenu", 0, 12.0f },
} };

juce::Font fontFor (TaLookAndFeel& lookAndFeel, const juce::String& widget, int height)
{
    if (widget == "comboBox")
    {
        juce::ComboBox box;
        box.setSize (100, height);
        return lookAndFeel.getComboBoxFont (box);
    }

    if (widget == "label")
    {
        juce::Label label;
        label.setFont (juce::Font (50.0f)); // the look sizes by the label, not by its font
        label.setSize (100, height);
        return lookAndFeel.getLabelFont (label);
    }

    if (widget == "textButton")
    {
        juce::TextButton button;
        return lookAndFeel.getTextButtonFont (button, height);
    }

    return lookAndFeel.getPopupMenuFont();
}

TEST (TaLookAndFeelFonts, HeightsFollowTheWidgetAndTheFaceIsItalicArialMetrics)
{
    TaLookAndFeel lookAndFeel;

    for (const auto& c : fontCases)
    {
        const auto font = fontFor (lookAndFeel, c.widget, c.height);
        EXPECT_NEAR (font.getHeight(), c.expected, 1.0e-5f) << c.widget << " of height " << c.height;
        EXPECT_EQ (font.getTypefaceName(), expectedTypeface) << c.widget;
        EXPECT_EQ (font.getTypefaceStyle(), "Italic") << c.widget;
    }
}

// A family name that the machine lacks still gives a Font, but its text falls back to
// another face or draws nothing: the face that renders must be the one asked for.
TEST (TaLookAndFeelFonts, TextRendersInTheRequestedItalicFace)
{
    TaLookAndFeel lookAndFeel;
    const auto font = lookAndFeel.getPopupMenuFont();
    const auto typeface = font.getTypefacePtr();

    ASSERT_NE (typeface, nullptr);
    EXPECT_EQ (typeface->getName(), expectedTypeface);
    EXPECT_EQ (typeface->getStyle(), "Italic");

    juce::Path outline;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "Ferrowind", 0.0f, 0.0f);
    glyphs.createPath (outline);
    EXPECT_FALSE (outline.isEmpty());
}

TEST (TaLookAndFeelColours, TheFourteenWidgetColoursAreThePalette)
{
    struct ColourCase
    {
        int id;
        juce::uint32 argb;
    };

    constexpr std::array<ColourCase, 14> colours { {
        { juce::TextButton::buttonColourId, 0xff9c94a9 },
        { juce::TextButton::buttonOnColourId, 0xff9c94a9 },
        { juce::TextButton::textColourOffId, 0xfff4f5ec },
        { juce::TextButton::textColourOnId, 0xfff4f5ec },
        { juce::ComboBox::backgroundColourId, 0xff9c94a9 },
        { juce::ComboBox::textColourId, 0xfff4f5ec },
        { juce::ComboBox::arrowColourId, 0xfff4f5ec },
        { juce::ComboBox::focusedOutlineColourId, 0xfff4f5ec },
        { juce::ComboBox::outlineColourId, 0xff9c94a9 },
        { juce::PopupMenu::textColourId, 0xfff4f5ec },
        { juce::PopupMenu::backgroundColourId, 0xff9c94a9 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xff4c4358 },
        { juce::PopupMenu::highlightedTextColourId, 0xfff4f5ec },
        { juce::Label::textColourId, 0xff4c4358 },
    } };

    TaLookAndFeel lookAndFeel;

    for (const auto& c : colours)
        EXPECT_EQ (lookAndFeel.findColour (c.id).getARGB(), c.argb) << "colour id 0x" << std::hex << c.id;
}

//==============================================================================
juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

class TaLookAndFeelDrawing : public ::testing::Test
{
protected:
    TaLookAndFeelDrawing()
    {
        box.setLookAndFeel (&lookAndFeel);
        button.setLookAndFeel (&lookAndFeel);
        box.setSize (120, 30);
        button.setSize (60, 24);
    }

    ~TaLookAndFeelDrawing() override
    {
        box.setLookAndFeel (nullptr);
        button.setLookAndFeel (nullptr);
    }

    // At a window scale the box is drawn through a scaling transform, as its window's
    // peer draws it, into an image of whole device pixels.
    juce::Image comboBox (float scale = 1.0f)
    {
        return render ((int) std::ceil ((float) box.getWidth() * scale),
                       (int) std::ceil ((float) box.getHeight() * scale),
                       [this, scale] (juce::Graphics& g)
                       {
                           g.addTransform (juce::AffineTransform::scale (scale));
                           lookAndFeel.drawComboBox (g, box.getWidth(), box.getHeight(), false, 0, 0, 0, 0, box);
                       });
    }

    juce::Image buttonBackground (juce::Colour colour, bool highlighted, bool down)
    {
        return render (button.getWidth(), button.getHeight(),
                       [&] (juce::Graphics& g)
                       { lookAndFeel.drawButtonBackground (g, button, colour, highlighted, down); });
    }

    TaLookAndFeel lookAndFeel;
    juce::ComboBox box;
    juce::TextButton button;
};

TEST_F (TaLookAndFeelDrawing, ComboBoxIsASquareFlatVioletRectangle)
{
    const auto image = comboBox();

    EXPECT_TRUE (closeTo (image.getPixelAt (0, 0), violetGrey)) << "rounded corner";
    EXPECT_TRUE (closeTo (image.getPixelAt (119, 29), violetGrey)) << "rounded corner";
    EXPECT_TRUE (closeTo (image.getPixelAt (60, 0), violetGrey)) << "outline differs from the fill";
    EXPECT_TRUE (closeTo (image.getPixelAt (30, 15), violetGrey));
}

// At the window scales the box's edges fall inside device pixels: the fill must cover
// the last column and row only as far as the box reaches into them. A fill of whole
// pixels would cover them fully and stand out past the outline.
TEST_F (TaLookAndFeelDrawing, ComboBoxFillEndsPartWayIntoTheEdgePixelsAtFractionalScales)
{
    box.setSize (106, 19); // the size picker's box
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    for (const auto scale : { 0.75f, 1.01f, 1.3f })
    {
        const auto image = comboBox (scale);
        GuiTesting::writePng (image, "combo-box-" + juce::String (juce::roundToInt (scale * 100)));

        const auto right = (float) box.getWidth() * scale;
        const auto bottom = (float) box.getHeight() * scale;
        const auto lastColumn = (int) right;
        const auto lastRow = (int) bottom;
        auto alphaAt = [&image] (int x, int y) { return (float) image.getPixelAt (x, y).getAlpha(); };

        // 3: the edge table measures coverage in 256ths, and the alpha is rounded to 8 bits
        constexpr float tolerance = 3.0f;
        EXPECT_NEAR (alphaAt (lastColumn, lastRow / 2), 255.0f * (right - (float) lastColumn), tolerance) << scale;
        EXPECT_NEAR (alphaAt (lastColumn / 2, lastRow), 255.0f * (bottom - (float) lastRow), tolerance) << scale;
        EXPECT_EQ (alphaAt (lastColumn - 1, lastRow - 1), 255.0f) << scale;
    }
}

TEST_F (TaLookAndFeelDrawing, ComboBoxArrowIsNinetyPercentOpaqueEnabledAndTwentyDisabled)
{
    // Only the arrow is left visible, so its alpha can be read off the picture.
    box.setColour (juce::ComboBox::backgroundColourId, juce::Colours::transparentBlack);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);

    for (const auto& [enabled, expectedAlpha] : { std::pair { true, 230 }, std::pair { false, 51 } })
    {
        box.setEnabled (enabled);
        const auto image = comboBox();
        int strongest = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                strongest = std::max (strongest, (int) image.getPixelAt (x, y).getAlpha());

        EXPECT_NEAR (strongest, expectedAlpha, 1) << (enabled ? "enabled" : "disabled"); // 1: 8-bit rounding
        EXPECT_TRUE (
            closeTo (image.getPixelAt (120 - 20, 15 + 3 - 1).withAlpha ((juce::uint8) 0xff), juce::Colour (0xfff4f5ec)))
            << "off-white arrow";
    }
}

// With the fill reduced by half a pixel on every side, a square corner pixel is a
// quarter covered and an edge pixel half covered; a rounded corner would leave the
// corner empty, and an outline would cover the edge fully in the outline colour.
TEST_F (TaLookAndFeelDrawing, ButtonIsASquareFillWithoutOutlineWhetherOrNotItsEdgesAreConnected)
{
    const juce::Colour blue { 0xff2050c0 };
    const auto free = buttonBackground (blue, false, false);
    const auto centre = free.getPixelAt (30, 12);

    EXPECT_EQ (centre.getAlpha(), 255);
    EXPECT_NEAR (free.getPixelAt (0, 0).getAlpha(), 64, 3); // 3: edge-table rounding
    EXPECT_TRUE (closeTo (free.getPixelAt (30, 0), centre.withAlpha ((juce::uint8) 128), 3));
    EXPECT_EQ (free.getPixelAt (1, 1).getARGB(), centre.getARGB());

    // Pixel for pixel what LookAndFeel_V4 fills with its corner size taken down to 0; a
    // plain rectangle fill rounds the half-covered edges differently.
    const auto square = render (button.getWidth(), button.getHeight(),
                                [&] (juce::Graphics& g)
                                {
                                    g.setColour (blue.withMultipliedSaturation (0.9f));
                                    g.fillRoundedRectangle (button.getLocalBounds().toFloat().reduced (0.5f), 0.0f);
                                });

    button.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnTop);
    const auto connected = buttonBackground (blue, false, false);

    for (int y = 0; y < free.getHeight(); ++y)
        for (int x = 0; x < free.getWidth(); ++x)
        {
            ASSERT_EQ (free.getPixelAt (x, y).getARGB(), square.getPixelAt (x, y).getARGB()) << x << ", " << y;
            ASSERT_EQ (connected.getPixelAt (x, y).getARGB(), square.getPixelAt (x, y).getARGB()) << x << ", " << y;
        }
}

TEST_F (TaLookAndFeelDrawing, DisabledPressedAndHoveredFillsDifferFromThePlainOne)
{
    const auto plain = buttonBackground (violetGrey, false, false).getPixelAt (30, 12);

    // A button without the keyboard focus has its colour's saturation taken down to 0.9.
    EXPECT_TRUE (closeTo (plain, violetGrey.withMultipliedSaturation (0.9f), 1)) << "plain fill";

    // The violet grey is bright, so pressing and hovering darken it with black at 0.2 and 0.05.
    struct Case
    {
        const char* what;
        bool enabled, highlighted, down;
        float keep, alpha;
    };

    for (const auto& c :
         { Case { "pressed", true, false, true, 0.8f, 1.0f }, Case { "hovered", true, true, false, 0.95f, 1.0f },
           Case { "pressed over hovered", true, true, true, 0.8f, 1.0f },
           Case { "disabled", false, false, false, 1.0f, 0.5f } })
    {
        button.setEnabled (c.enabled);
        const auto pixel = buttonBackground (violetGrey, c.highlighted, c.down).getPixelAt (30, 12);

        EXPECT_NEAR (pixel.getAlpha(), 255.0f * c.alpha, 1.0f) << c.what; // 1: 8-bit rounding
        EXPECT_NEAR (pixel.getRed(), plain.getRed() * c.keep, 2.0f) << c.what;
        EXPECT_NEAR (pixel.getGreen(), plain.getGreen() * c.keep, 2.0f) << c.what;
        EXPECT_NEAR (pixel.getBlue(), plain.getBlue() * c.keep, 2.0f) << c.what;
    }
}
} // namespace
