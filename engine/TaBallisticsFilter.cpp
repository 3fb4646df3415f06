/*
 * Keeps each time together with its coefficient and recomputes the coefficient whenever the time
 * or the sample rate changes. The inline process and processSample steps read those coefficients
 * and the per-channel states.
 */
#include "engine/TaBallisticsFilter.h"

TaBallisticsFilter::TaBallisticsFilter()
{
    // The default expFactor is about -2π·1000/44100, so coefficients exist before prepare is
    // called.
    setAttackTime (attackTime);
    setReleaseTime (releaseTime);
}

void TaBallisticsFilter::setAttackTime (float attackTimeMs) noexcept
{
    attackTime = attackTimeMs;
    attackCoefficient = coefficientFor (attackTime);
}

void TaBallisticsFilter::setReleaseTime (float releaseTimeMs) noexcept
{
    releaseTime = releaseTimeMs;
    releaseCoefficient = coefficientFor (releaseTime);
}

void TaBallisticsFilter::setLevelCalculationType (LevelCalculationType newType) noexcept
{
    levelType = newType;
    // Peak and RMS states are in different units, the magnitude and its square, so old states are
    // cleared.
    reset();
}

void TaBallisticsFilter::prepare (const juce::dsp::ProcessSpec& spec)
{
    jassert (spec.sampleRate > 0 && spec.numChannels > 0);

    sampleRate = spec.sampleRate;
    // At 48 kHz this is about -0.1309, so a 100 ms time gives exp(-0.001309) ≈ 0.9987.
    expFactor = -2.0 * juce::MathConstants<double>::pi * 1000.0 / sampleRate;

    setAttackTime (attackTime);
    setReleaseTime (releaseTime);

    states.resize (spec.numChannels);
    reset();
}

void TaBallisticsFilter::reset (float initialValue) noexcept
{
    for (auto& state : states)
        state = initialValue;
}

float TaBallisticsFilter::coefficientFor (float timeMs) const noexcept
{
    // Double-precision exponent of a float time, rounded to float: as JUCE computes it.
    return timeMs < 1.0e-3f ? 0.0f : static_cast<float> (std::exp (expFactor / timeMs));
}
