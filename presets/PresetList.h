#pragma once

#include <juce_core/juce_core.h>

/** The presets found in the preset folder, factory presets first. */
struct PresetList
{
    juce::StringArray names;

    /** How many of the first entries of names are factory presets (0 to 8). */
    int numFactoryPresets = 0;
};
