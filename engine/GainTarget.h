#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** Target setters for juce::dsp::Gain that leave a running ramp alone when the new
    target is approximately equal to the present one.

    JUCE 7's SmoothedValue restarts its ramp for any target that differs by a single
    bit, so a gain that is set anew on every block (with a value recomputed from the
    same parameter) would never settle. Every stage goes through these instead of
    calling setGainLinear or setGainDecibels directly. */
namespace GainTarget
{
inline void setLinear (juce::dsp::Gain<float>& gain, float newGain) noexcept
{
    if (! juce::approximatelyEqual (newGain, gain.getGainLinear()))
        gain.setGainLinear (newGain);
}

/** 10^(dB/20), or 0 at -100 dB and below, as juce::Decibels converts. */
inline void setDecibels (juce::dsp::Gain<float>& gain, float newGainDb) noexcept
{
    setLinear (gain, juce::Decibels::decibelsToGain (newGainDb));
}
} // namespace GainTarget
