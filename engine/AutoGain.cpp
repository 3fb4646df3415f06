#include "engine/AutoGain.h"

#include "engine/GainTarget.h"

#include <algorithm>

namespace
{
constexpr double updatePeriodSeconds = 0.25;
constexpr float gateDb = -30.0f;
constexpr float lowestGainDb = -15.0f;
constexpr float highestGainDb = 15.0f;
} // namespace

AutoGain::AutoGain()
{
    // These times go to the filter as they stand (time constants of 100 / 2 pi and
    // 5000 / 2 pi ms), unlike the compressor's, which are scaled to be time constants.
    detector.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::peak);
    detector.setAttackTime (100.0f);
    detector.setReleaseTime (5000.0f);

    gain.setGainLinear (juce::Decibels::decibelsToGain (gainDb));
    gain.setRampDurationSeconds (0.01);
}

void AutoGain::prepare (const juce::dsp::ProcessSpec& spec)
{
    gain.prepare (spec);
    detector.prepare (spec);
    detectorBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    sampleCounter = 0;
    updateIntervalSamples = (int) (spec.sampleRate * updatePeriodSeconds);
}

void AutoGain::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled)
        return;

    const auto numChannels = (size_t) buffer.getNumChannels();
    const auto numSamples = (size_t) buffer.getNumSamples();
    jassert ((int) numChannels <= detectorBuffer.getNumChannels()
             && (int) numSamples <= detectorBuffer.getNumSamples());

    // The whole block is measured before any gain is applied: the detector sees the input.
    juce::dsp::AudioBlock<float> block (buffer);
    auto envelopes = juce::dsp::AudioBlock<float> (detectorBuffer)
                         .getSubsetChannelBlock (0, numChannels)
                         .getSubBlock (0, numSamples);
    if (numChannels > 0)
        detector.process (juce::dsp::ProcessContextNonReplacing<float> (block, envelopes));

    // Below 4 Hz a quarter second holds no whole sample: the gain never updates.
    if (updateIntervalSamples <= 0)
    {
        applyGain (block, 0, numSamples);
        return;
    }

    // Runs of samples between updates; an update at sample i applies from sample i + 1.
    for (size_t start = 0; start < numSamples;)
    {
        const auto length = std::min (numSamples - start, (size_t) (updateIntervalSamples - sampleCounter));
        applyGain (block, start, length);
        start += length;
        sampleCounter += (int) length;

        if (sampleCounter == updateIntervalSamples)
        {
            sampleCounter = 0;
            updateGain (envelopes, (int) start - 1);
        }
    }
}

void AutoGain::applyGain (const juce::dsp::AudioBlock<float>& block, size_t start, size_t length) noexcept
{
    const auto numChannels = block.getNumChannels();
    size_t i = start;
    const auto end = start + length;

    // While a ramp runs it steps once per channel and sample, so in stereo channel 1 is a
    // step ahead of channel 0 and the ramp is over in half as many samples.
    for (; i < end && gain.isSmoothing(); ++i)
        for (size_t channel = 0; channel < numChannels; ++channel)
            block.setSample ((int) channel, (int) i, gain.processSample (block.getSample ((int) channel, (int) i)));

    if (i < end)
        for (size_t channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (channel) + i, gain.getGainLinear(),
                                                   (int) (end - i));
}

void AutoGain::updateGain (const juce::dsp::AudioBlock<const float>& detectorOutput, int sampleIndex) noexcept
{
    const auto numChannels = detectorOutput.getNumChannels();
    if (numChannels == 0)
        return;

    float sum = 0.0f;
    for (size_t channel = 0; channel < numChannels; ++channel)
        sum += detectorOutput.getSample ((int) channel, sampleIndex);

    const float average = sum / (float) numChannels;
    if (! (average > 0.0f))
        return;

    const float levelDb = juce::Decibels::gainToDecibels (average);
    if (levelDb <= gateDb)
        return;

    gainDb = ((targetDb - (gainDb + levelDb)) * rate) + gainDb;
    gainDb = std::max (std::min (gainDb, highestGainDb), lowestGainDb);

    GainTarget::setDecibels (gain, gainDb);
}
