/*
 * Subclasses ContinuousImgSlider and adds no members beyond the leak detector.
 */
#pragma once

#include "editor/ContinuousImgSlider.h"

/** The editor's level meter. */
class TaMeter2 : public ContinuousImgSlider
{
public:
    TaMeter2();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaMeter2)
};
