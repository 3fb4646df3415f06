#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A slider drawn as a meter: the lit face whole, and the unlit cover over the part above
    the value, its height moving in hundredths. Mouse handling and value are
    juce::Slider's (range 0 to 1). */
class ContinuousImgSlider : public juce::Slider
{
public:
    ContinuousImgSlider();
    ~ContinuousImgSlider() override = default;

    void paint (juce::Graphics& g) override;

private:
    int steps = 100;
    juce::Image litImage;
    juce::Image unlitImage;
    juce::AffineTransform coverTransform;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContinuousImgSlider)
};
