#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws one picture stretched over its bounds; a null picture draws nothing. */
class ImageComponent : public juce::Component
{
public:
    ImageComponent() = default;
    ~ImageComponent() override = default;

    /** Takes effect at the next paint; requests none. */
    void setImage (juce::Image newImage);

    void paint (juce::Graphics& g) override;

private:
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageComponent)
};
