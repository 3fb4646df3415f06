#pragma once

#include <juce_graphics/juce_graphics.h>

/** Draws the plug-in's pictures. Every function returns a finished picture of the
    exact size, format and frame layout that the controls expect. */
namespace AssetArt
{
juce::Image drawBackground();    // 1600 x 800, RGB
juce::Image drawKnobStrip();     // 300 x 16500: 55 frames, -135 to +135 degrees
juce::Image drawToggleStrip();   // 300 x 600: off, then on
juce::Image drawMeterFace();     // 43 x 394: the lit meter
juce::Image drawMeterCover();    // 43 x 394: the unlit cover over the meter's channel
juce::Image drawCable();         // 46 x 234
juce::Image drawBypassedLabel(); // 174 x 38
} // namespace AssetArt
