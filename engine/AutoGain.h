#pragma once

#include "engine/TaBallisticsFilter.h"

#include <juce_dsp/juce_dsp.h>

/** Leads the signal's level towards a target. Every quarter of a second the gain in dB moves
    a fifth of the way to the gain that would bring the measured peak envelope to the target,
    within +-15 dB; the applied gain follows through a 10 ms linear ramp. Levels of -30 dB
    and below, and silence, leave the gain as it is. */
class AutoGain
{
public:
    AutoGain();

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** One update from the channel average of the detector values at sampleIndex. */
    void updateGain (const juce::dsp::AudioBlock<const float>& detectorOutput, int sampleIndex) noexcept;

    void setTargetDb (float newTargetDb) noexcept { targetDb = newTargetDb; }
    void enable() noexcept { enabled = true; }

private:
    void applyGain (const juce::dsp::AudioBlock<float>& block, size_t start, size_t length) noexcept;

    float rate = 0.2f;
    float gainDb = 0.0f;
    float targetDb = -30.0f;
    bool enabled = true;
    TaBallisticsFilter detector;
    juce::dsp::Gain<float> gain;
    int sampleCounter = 0;
    juce::AudioBuffer<float> detectorBuffer;
    int updateIntervalSamples = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoGain)
};
