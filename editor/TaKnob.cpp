/*
 * Default-constructs the knob; strip, drawing and drag style come from FilmStripKnob.
 */
#include "editor/TaKnob.h"

TaKnob::TaKnob() = default;
