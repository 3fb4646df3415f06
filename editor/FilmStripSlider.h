#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider that paints the frame of a film strip belonging to its current value: the
    strip stacks 55 square frames of 300 pixels, the first for the range's start and the
    last for its end. Mouse handling, value and listeners are juce::Slider's. */
class FilmStripSlider : public juce::Slider
{
public:
    /** The strip is given as its encoded picture bytes; it is decoded once through the
        image cache and shared with every other slider on the same strip. */
    FilmStripSlider (const void* filmStripData, int filmStripDataSize);
    ~FilmStripSlider() override = default;

    void paint (juce::Graphics& g) override;

private:
    int maxFrameIndex = 54;
    juce::Image filmStrip;
    juce::AffineTransform drawTransform;
    int frameHeight = 300;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripSlider)
};
