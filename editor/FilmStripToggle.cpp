#include "editor/FilmStripToggle.h"

#include <ImageResources.h>

namespace
{
// The switch art of each 300-row frame starts below row 80; the control shows the band
// from there down, as far as its height reaches.
constexpr int firstShownRow = 80;
} // namespace

FilmStripToggle::FilmStripToggle() :
    filmStrip (
        juce::ImageCache::getFromMemory (ImageResources::toggle_1_strip_png, ImageResources::toggle_1_strip_pngSize))
{
    setToggleState (true, juce::sendNotification);
}

void FilmStripToggle::setInverted (bool shouldBeInverted) { inverted = shouldBeInverted; }

void FilmStripToggle::paint (juce::Graphics& g)
{
    if (! filmStrip.isValid())
        return;

    const auto stripWidth = filmStrip.getWidth();
    const auto scale = (float) getWidth() / (float) stripWidth;
    const auto state = getToggleState() != inverted ? 1 : 0;

    // Frames are square, so the strip's width is also the height of one frame.
    const auto offset = -firstShownRow - state * stripWidth;
    drawTransform = juce::AffineTransform (scale, 0.0f, 0.0f, 0.0f, scale, (float) offset * scale);

    g.setFillType (juce::FillType (filmStrip, drawTransform));
    g.fillRect (getLocalBounds());
}
