/*
 * Holds one picture and paints it stretched over the whole component, ignoring its proportions.
 */
#include "editor/ImageComponent.h"

void ImageComponent::setImage (juce::Image newImage) { image = std::move (newImage); }

void ImageComponent::paint (juce::Graphics& g)
{
    g.drawImageWithin (image, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::stretchToFit, false);
}
