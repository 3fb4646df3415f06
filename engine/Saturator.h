#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>

/** Memoryless soft clipper: x - 0.08192 x^5 inside +-1.25 and +-1 outside.

    0.08192 = 1 / (5 * 1.25^4), so the polynomial meets +-1 at +-1.25 with zero slope: the curve is odd, monotonic
    and continuous in value and slope. Its slope at 0 is 1, so small signals pass at unity. A NaN fails the
    magnitude test and stays NaN. Written as a select so that loops over it vectorise. */
inline float softClip (float x) noexcept
{
    constexpr float clipStart = 1.25f;
    constexpr float fifthPowerWeight = 0.08192f;

    const float polynomial = x - ((x * x) * (x * x)) * (x * fifthPowerWeight);
    return std::abs (x) >= clipStart ? std::copysign (1.0f, x) : polynomial;
}

/** Gain, shaper, gain: the pre gain drives the signal into the shaper and the post gain
    follows it, each ramping linearly over 10 ms to a new setting. */
class Saturator
{
public:
    Saturator();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    void setPreGainDb (float newGainDb) noexcept;
    void setPostGainDb (float newGainDb) noexcept;

private:
    juce::dsp::Gain<float> preGain;
    float (*shaper) (float) = softClip;
    juce::dsp::Gain<float> postGain;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Saturator)
};
