#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The plug-in's look for JUCE's standard widgets: violet-grey fills, off-white text,
    one italic typeface and square corners. Everything not overridden here is
    LookAndFeel_V4's. */
class TaLookAndFeel : public juce::LookAndFeel_V4
{
public:
    TaLookAndFeel();
    ~TaLookAndFeel() override = default;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton& button, int buttonHeight) override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;

    juce::Font getLabelFont (juce::Label& label) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaLookAndFeel)
};
