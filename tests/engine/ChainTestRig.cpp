/*
 * Builds a processor whose input and output buses both carry the requested channel count, prepares
 * it at the given rate and block size, then drives it block by block, with parameter changes made
 * through normalised host automation or raw stores.
 */
#include "tests/engine/ChainTestRig.h"

ChainTestRig::ChainTestRig (int numChannels, int maximumBlockSize, double sampleRate)
{
    const auto channelSet = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);
    // The layout is set before prepareToPlay so the processor is prepared for this channel count.
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    processor.prepareToPlay (sampleRate, maximumBlockSize);
}

void ChainTestRig::set (const char* parameterId, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (parameterId);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void ChainTestRig::setRaw (const char* parameterId, float value)
{
    // Skips normalisation and host notification, so the value is not snapped to the parameter's
    // steps.
    processor.getValueTreeState().getRawParameterValue (parameterId)->store (value);
}

void ChainTestRig::process (juce::AudioBuffer<float>& block) { processor.processBlock (block, midi); }

void ChainTestRig::processSilence (int numBlocks, int blockSize)
{
    juce::AudioBuffer<float> silence (processor.getTotalNumInputChannels(), blockSize);

    for (int i = 0; i < numBlocks; ++i)
    {
        // Cleared every block because process writes the output back into the same buffer.
        silence.clear();
        process (silence);
    }
}

juce::AudioBuffer<float> ChainTestRig::makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            noise.setSample (channel, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return noise;
}
