#pragma once

#include "engine/TaCompressor.h"

/** The compressor with a hard knee and limiter defaults: ratio 100, 5 ms attack, 30 ms
    release, threshold 0 dB, make-up 0 dB. The knee width has no effect. */
class TaLimiter2 : public TaCompressor
{
public:
    TaLimiter2();

    float computeGainDb (float detectorValue) override;

protected:
    void computeGainFactors (float* levels, int numSamples) noexcept override;
};
