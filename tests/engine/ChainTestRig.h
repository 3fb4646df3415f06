#pragma once

#include "engine/TarnwickAudioProcessor.h"

/** A processor with a mono or stereo layout, prepared as a host prepares it, with the
    few helpers that the signal chain tests share. */
class ChainTestRig
{
public:
    ChainTestRig (int numChannels, int maximumBlockSize, double sampleRate = 48000.0);

    /** Sets a parameter as host automation does; the value is in the parameter's own
        range (0 to 1 for all nine) and snaps to its steps. */
    void set (const char* parameterId, float value);

    /** Stores a raw value directly, for values between the parameter's steps. */
    void setRaw (const char* parameterId, float value);

    void process (juce::AudioBuffer<float>& block);

    /** Processes `numBlocks` blocks of silence of `blockSize` samples. */
    void processSilence (int numBlocks, int blockSize);

    /** Deterministic white noise, a different sequence on every channel. */
    static juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed = 1);

    TarnwickAudioProcessor processor;

private:
    juce::MidiBuffer midi;
};
