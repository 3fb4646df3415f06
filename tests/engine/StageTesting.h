#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <cstring>

/** Runs a stage over a whole signal in place, in host-style blocks of blockSize samples
    (the last one shorter), each block a view into the signal. */
template <typename Stage>
void processInBlocks (Stage& stage, juce::AudioBuffer<float>& signal, int blockSize)
{
    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        std::min (blockSize, signal.getNumSamples() - start));
        stage.process (block);
    }
}

/** A buffer of numChannels channels holding the same constant value on every sample. */
inline juce::AudioBuffer<float> constantSignal (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        juce::FloatVectorOperations::fill (signal.getWritePointer (channel), value, numSamples);
    return signal;
}

/** Linear amplitude of a level in dB. */
inline float fromDb (float levelDb) { return std::pow (10.0f, levelDb / 20.0f); }

/** True when no sample of the buffer is NaN or infinite. */
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;

    return true;
}

/** True when both buffers have the same shape and every sample has the same bits. */
inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel),
                         sizeof (float) * static_cast<size_t> (a.getNumSamples()))
            != 0)
            return false;

    return true;
}
