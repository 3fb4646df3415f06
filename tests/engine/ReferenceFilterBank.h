#pragma once

#include "engine/BandFilterBank.h"

#include <array>
#include <vector>

/** The band filter bank's algorithm written out the plain way, as a yardstick for the
    real one: one juce::dsp::IIR::Filter<float> per channel and band, all channels of a
    band sharing one coefficient object made by JUCE's allocating makers; every sample
    through every channel and every band with processSample; a ramp step before every
    16th sample of each block, 128 steps a ramp, the last one landing on the target.

    Slow and allocating, for tests only. Starts prepared, with exact coefficients and
    cleared filters.
*/
class ReferenceFilterBank
{
public:
    ReferenceFilterBank (std::vector<BandParameters> bands, double sampleRate, int numChannels);

    void setBand (const BandParameters& band, size_t bandIndex);
    void process (juce::AudioBuffer<float>& buffer);

    /** The band's coefficient object: frequency at most fs/2 - 100 Hz, gain factor
        10^(dB/20), 0 at -100 dB and below, floored at 1e-15. */
    static juce::dsp::IIR::Coefficients<float>::Ptr makeCoefficients (const BandParameters& band, double sampleRate);

private:
    void advanceRamps();

    double sampleRate;
    std::vector<juce::dsp::IIR::Coefficients<float>::Ptr> shared;
    std::vector<std::vector<juce::dsp::IIR::Filter<float>>> filters;
    std::vector<std::array<float, 5>> targets;
    std::vector<std::array<float, 5>> increments;
    std::vector<int> counters;
    std::vector<bool> ramping;
};
