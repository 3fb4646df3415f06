#include "editor/FilmStripSlider.h"

FilmStripSlider::FilmStripSlider (const void* filmStripData, int filmStripDataSize) :
    filmStrip (juce::ImageCache::getFromMemory (filmStripData, filmStripDataSize))
{
    // The parameter attachment is a listener: it must hear every step of a drag.
    setChangeNotificationOnlyOnRelease (false);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setRange (0.0, 1.0, 0.0);
    setValue (0.5, juce::sendNotificationAsync);
}

void FilmStripSlider::paint (juce::Graphics& g)
{
    // A strip that failed to decode has width 0: there is no frame to draw.
    if (! filmStrip.isValid())
        return;

    const auto clamped = juce::jmax ((float) getMinimum(), juce::jmin ((float) getMaximum(), (float) getValue()));
    const auto frame = juce::roundToInt (clamped * (float) maxFrameIndex);
    const auto scale = (float) getWidth() / (float) filmStrip.getWidth();

    drawTransform = juce::AffineTransform::scale (scale);

    const auto frameImage = filmStrip.getClippedImage ({ 0, frame * frameHeight, filmStrip.getWidth(), frameHeight });
    g.setFillType (juce::FillType (frameImage, drawTransform));
    g.fillRect (getLocalBounds());
}
