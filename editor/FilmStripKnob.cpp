/*
 * Builds a knob from the knob strip, turned by dragging vertically in rotary style.
 */
#include "editor/FilmStripKnob.h"

#include <ImageResources.h>

FilmStripKnob::FilmStripKnob() :
    FilmStripSlider (ImageResources::knob_cutout_strip_png, ImageResources::knob_cutout_strip_pngSize)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}
