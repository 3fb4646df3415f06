#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle button drawn from the two-frame switch strip: frame 0 off, frame 1 on, or the
    other way round when inverted. Clicking, state and listeners are juce::ToggleButton's;
    hover, press and focus do not change the picture. */
class FilmStripToggle : public juce::ToggleButton
{
public:
    FilmStripToggle();
    ~FilmStripToggle() override = default;

    /** Shows the frame of the opposite state. Takes effect at the next paint. */
    void setInverted (bool shouldBeInverted);

    void paint (juce::Graphics& g) override;

private:
    juce::Image filmStrip;
    juce::AffineTransform drawTransform;
    bool inverted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripToggle)
};
