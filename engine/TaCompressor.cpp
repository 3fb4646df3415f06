#include "engine/TaCompressor.h"

#include "engine/GainTarget.h"

#include <cmath>

TaCompressor::TaCompressor() { makeupGain.setRampDurationSeconds (0.01); }

float TaCompressor::computeGainDb (float detectorValue)
{
    const float level = levelDb (detectorValue);
    const float overshoot = level - thresholdDb;

    // Without a knee width the knee formula would divide 0 by 0 for a level exactly at the
    // threshold; the curve is then the hard knee it tends to as the width goes to 0.
    if (kneeDb <= 0.0f)
        return overshoot > 0.0f ? thresholdDb + overshoot / ratio - level : 0.0f;

    if (2.0f * overshoot < -kneeDb)
        return 0.0f;

    if (2.0f * std::abs (overshoot) <= kneeDb)
    {
        const float intoKnee = overshoot + kneeDb / 2.0f;
        return (1.0f / ratio - 1.0f) * (intoKnee * intoKnee) / (2.0f * kneeDb);
    }

    return thresholdDb + overshoot / ratio - level;
}

void TaCompressor::prepare (const juce::dsp::ProcessSpec& spec)
{
    detector.prepare (spec);
    detectorBuffer.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize);
    makeupGain.prepare (spec);
}

void TaCompressor::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled)
        return;

    const auto numChannels = (size_t) buffer.getNumChannels();
    const auto numSamples = (size_t) buffer.getNumSamples();
    jassert ((int) numChannels <= detectorBuffer.getNumChannels()
             && (int) numSamples <= detectorBuffer.getNumSamples());

    juce::dsp::AudioBlock<float> block (buffer);

    if (numChannels > 0)
    {
        auto envelopes = juce::dsp::AudioBlock<float> (detectorBuffer)
                             .getSubsetChannelBlock (0, numChannels)
                             .getSubBlock (0, numSamples);
        detector.process (juce::dsp::ProcessContextNonReplacing<float> (block, envelopes));

        // Each channel's envelope first, then the loudest of them drives every channel.
        auto* linked = envelopes.getChannelPointer (0);
        for (size_t channel = 1; channel < numChannels; ++channel)
            juce::FloatVectorOperations::max (linked, linked, envelopes.getChannelPointer (channel), (int) numSamples);

        computeGainFactors (linked, (int) numSamples);

        for (size_t channel = 0; channel < numChannels; ++channel)
            juce::FloatVectorOperations::multiply (block.getChannelPointer (channel), linked, (int) numSamples);
    }

    makeupGain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void TaCompressor::setAttackMs (float newAttackMs) noexcept
{
    // BallisticsFilter's coefficient is exp(-2 pi 1000 / (fs t)); t = ms * 2 pi makes ms the time constant.
    detector.setAttackTime (newAttackMs * juce::MathConstants<float>::twoPi);
}

void TaCompressor::setReleaseMs (float newReleaseMs) noexcept
{
    detector.setReleaseTime (newReleaseMs * juce::MathConstants<float>::twoPi);
}

void TaCompressor::setMakeupGainDb (float newGainDb) noexcept { GainTarget::setDecibels (makeupGain, newGainDb); }

void TaCompressor::computeGainFactors (float* levels, int numSamples) noexcept
{
    const float kneeStartDb = kneeDb > 0.0f ? thresholdDb - kneeDb / 2.0f : thresholdDb;
    applyGainCurve<TaCompressor> (levels, numSamples, kneeStartDb);
}

float TaCompressor::unityBoundFor (float levelDb) noexcept
{
    // 0.1 % below the level (about 0.009 dB), far more than float log10 can be off by.
    // Near the -100 dB floor or for absurd levels, no shortcut: every sample takes the curve.
    constexpr double margin = 0.999;
    if (! (levelDb > -99.0f && levelDb < 99.0f))
        return 0.0f;

    return (float) (std::pow (10.0, (double) levelDb / 20.0) * margin);
}
