#pragma once

#include "editor/FilmStripSlider.h"

/** A rotary, vertically dragged film-strip slider on the knob strip. */
class FilmStripKnob : public FilmStripSlider
{
public:
    FilmStripKnob();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilmStripKnob)
};
