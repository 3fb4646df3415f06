/*
 * Sets limiter defaults over the compressor's, and computes gain with a hard knee, leaving levels
 * up to the threshold at 0 dB.
 */
#include "engine/TaLimiter2.h"

TaLimiter2::TaLimiter2()
{
    setRatio (100.0f);
    setAttackMs (5.0f);
    setReleaseMs (30.0f);
    setThresholdDb (0.0f);
    setMakeupGainDb (0.0f);
}

float TaLimiter2::computeGainDb (float detectorValue)
{
    const float level = levelDb (detectorValue);
    const float threshold = getThresholdDb();

    // Example: a level 6 dB over a 0 dB threshold at ratio 100 gives 0.06 - 6 = -5.94 dB of gain.
    if (level > threshold)
        return (level - threshold) / getRatio() + threshold - level;

    return 0.0f;
}

void TaLimiter2::computeGainFactors (float* levels, int numSamples) noexcept
{
    applyGainCurve<TaLimiter2> (levels, numSamples, getThresholdDb());
}
