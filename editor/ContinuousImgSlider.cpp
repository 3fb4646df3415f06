#include "editor/ContinuousImgSlider.h"

#include <ImageResources.h>

#include <cmath>

ContinuousImgSlider::ContinuousImgSlider() :
    litImage (
        juce::ImageCache::getFromMemory (ImageResources::meter_2_dynamic_png, ImageResources::meter_2_dynamic_pngSize)),
    unlitImage (juce::ImageCache::getFromMemory (ImageResources::meter_2_bg_png, ImageResources::meter_2_bg_pngSize))
{
    setChangeNotificationOnlyOnRelease (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setValue (0.5, juce::sendNotificationAsync);
}

void ContinuousImgSlider::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    const auto covered =
        juce::jmax ((float) getMinimum(), juce::jmin ((float) getMaximum(), 1.0f - (float) getValue()));
    // std::round takes halfway cases away from zero, so 12.5 steps become 13.
    const auto quantised = std::round ((float) steps * covered) / (float) steps;

    g.drawImageWithin (litImage, 0, 0, w, h, juce::RectanglePlacement::stretchToFit, false);

    // A cover that failed to decode has height 0 and no scale: leave the face uncovered.
    if (! unlitImage.isValid())
        return;

    // Scaled by the height alone, the cover lines up with the face at the pictures' own
    // proportions, which the editor keeps.
    coverTransform = juce::AffineTransform::scale ((float) h / (float) unlitImage.getHeight());

    g.setFillType (juce::FillType (unlitImage, coverTransform));
    g.fillRect (0, 0, w, juce::roundToInt ((float) h * quantised));
}
