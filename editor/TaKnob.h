/*
 * Subclasses FilmStripKnob and adds no members beyond the leak detector.
 */
#pragma once

#include "editor/FilmStripKnob.h"

/** The editor's knob. */
class TaKnob : public FilmStripKnob
{
public:
    TaKnob();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaKnob)
};
