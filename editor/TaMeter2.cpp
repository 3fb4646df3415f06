/*
 * Default-constructs the meter; pictures, range and drawing come from ContinuousImgSlider.
 */
#include "editor/TaMeter2.h"

TaMeter2::TaMeter2() = default;
