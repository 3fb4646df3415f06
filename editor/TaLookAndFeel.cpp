#include "editor/TaLookAndFeel.h"

namespace
{
const juce::Colour violetGrey { 0xff9c94a9 };
const juce::Colour offWhite { 0xfff4f5ec };
const juce::Colour darkVioletGrey { 0xff4c4358 };

// JUCE on Linux matches family names literally and no Linux machine has Arial: a font
// named "Arial" would fall back to whatever upright sans-serif the machine has. Liberation
// Sans has Arial's metrics and comes with the build's font package, so text looks the
// same on every machine.
#if JUCE_LINUX
constexpr const char* typefaceName = "Liberation Sans";
#else
constexpr const char* typefaceName = "Arial";
#endif

// The one place where this look makes a font. juce::Font's constructor limits the height
// to 0.1 .. 10000, so a widget of height 0 gets 0.1.
juce::Font makeFont (float height) { return { typefaceName, "Italic", height }; }
} // namespace

TaLookAndFeel::TaLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, violetGrey);
    setColour (juce::TextButton::buttonOnColourId, violetGrey);
    setColour (juce::TextButton::textColourOffId, offWhite);
    setColour (juce::TextButton::textColourOnId, offWhite);
    setColour (juce::ComboBox::backgroundColourId, violetGrey);
    setColour (juce::ComboBox::textColourId, offWhite);
    setColour (juce::ComboBox::arrowColourId, offWhite);
    setColour (juce::ComboBox::focusedOutlineColourId, offWhite);
    setColour (juce::ComboBox::outlineColourId, violetGrey);
    setColour (juce::PopupMenu::textColourId, offWhite);
    setColour (juce::PopupMenu::backgroundColourId, violetGrey);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, darkVioletGrey);
    setColour (juce::PopupMenu::highlightedTextColourId, offWhite);
    setColour (juce::Label::textColourId, darkVioletGrey);
}

void TaLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                          bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.05f);

    // Square corners make connected and free-standing buttons the same shape, so the
    // connected-edge flags need no path of their own; and there is no outline. The fill
    // stays a rounded rectangle of corner size 0, which covers the half-pixel edges
    // slightly differently from fillRect.
    g.setColour (baseColour);
    g.fillRoundedRectangle (bounds, 0.0f);
}

juce::Font TaLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    return makeFont (juce::jmin (16.0f, (float) buttonHeight * 0.6f));
}

juce::Font TaLookAndFeel::getPopupMenuFont() { return makeFont (12.0f); }

void TaLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                  juce::ComboBox& box)
{
    // Float bounds: at a fractional window scale an integer rectangle would be widened to
    // whole device pixels, giving the box a hard edge past its outline.
    const juce::Rectangle<float> boxBounds (0.0f, 0.0f, (float) width, (float) height);

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (boxBounds, 0.0f);

    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (boxBounds.reduced (0.5f, 0.5f), 0.0f, 1.0f);

    const juce::Rectangle<int> arrowZone (width - 30, 0, 20, height);
    juce::Path arrow;
    arrow.startNewSubPath ((float) arrowZone.getX() + 3.0f, (float) arrowZone.getCentreY() - 2.0f);
    arrow.lineTo ((float) arrowZone.getCentreX(), (float) arrowZone.getCentreY() + 3.0f);
    arrow.lineTo ((float) arrowZone.getRight() - 3.0f, (float) arrowZone.getCentreY() - 2.0f);

    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}

juce::Font TaLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return makeFont (juce::jmin (16.0f, (float) box.getHeight() * 0.6f));
}

juce::Font TaLookAndFeel::getLabelFont (juce::Label& label)
{
    return makeFont (juce::jmin (40.0f, (float) label.getHeight() * 0.6f));
}
