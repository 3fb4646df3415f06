#include "engine/Saturator.h"

#include "engine/GainTarget.h"

#include <algorithm>

namespace
{
constexpr double rampSeconds = 0.01;

/** The next numSamples values of the gain's ramp, exactly as processing a block would apply them. */
void readRamp (juce::dsp::Gain<float>& gain, float* values, int numSamples) noexcept
{
    if (! gain.isSmoothing())
    {
        std::fill (values, values + numSamples, gain.getGainLinear());
        return;
    }

    for (int i = 0; i < numSamples; ++i)
        values[i] = gain.processSample (1.0f);
}
} // namespace

Saturator::Saturator()
{
    preGain.setGainLinear (1.0f);
    preGain.setRampDurationSeconds (rampSeconds);
    postGain.setGainLinear (1.0f);
    postGain.setRampDurationSeconds (rampSeconds);
}

void Saturator::prepare (const juce::dsp::ProcessSpec& spec)
{
    preGain.prepare (spec);
    postGain.prepare (spec);
}

void Saturator::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled)
        return;

    // Gain, shape, gain over the whole block, fused per sample: both ramps advance once
    // per sample for every channel, so reading them a chunk at a time and applying
    // pre, shaper and post to each sample gives the same products in fewer passes.
    constexpr int chunkLength = 64;
    float pre[chunkLength];
    float post[chunkLength];

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();

    for (int start = 0; start < numSamples; start += chunkLength)
    {
        const int length = std::min (chunkLength, numSamples - start);
        readRamp (preGain, pre, length);
        readRamp (postGain, post, length);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            auto* samples = buffer.getWritePointer (channel, start);

            if (shaper == softClip)
            {
                for (int i = 0; i < length; ++i)
                    samples[i] = softClip (samples[i] * pre[i]) * post[i];
            }
            else
            {
                for (int i = 0; i < length; ++i)
                    samples[i] = shaper (samples[i] * pre[i]) * post[i];
            }
        }
    }
}

void Saturator::setPreGainDb (float newGainDb) noexcept { GainTarget::setDecibels (preGain, newGainDb); }

void Saturator::setPostGainDb (float newGainDb) noexcept { GainTarget::setDecibels (postGain, newGainDb); }
