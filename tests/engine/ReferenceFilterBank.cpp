/*
 * Builds one coefficient object per band and hands it to that band's filter on every channel, so
 * writing the shared coefficients in place retunes all channels together. setBand records the
 * target coefficients and a per-step increment from the present ones. process calls advanceRamps
 * at the start of every 16-sample stretch of each block, adding one increment per step until the
 * 128th step copies the target exactly.
 */
#include "tests/engine/ReferenceFilterBank.h"

namespace
{
constexpr int stepsPerRamp = 128;
constexpr int samplesPerStep = 16;
} // namespace

ReferenceFilterBank::ReferenceFilterBank (std::vector<BandParameters> bands, double rate, int numChannels) :
    sampleRate (rate), filters (static_cast<size_t> (numChannels)), targets (bands.size()), increments (bands.size()),
    counters (bands.size(), 0), ramping (bands.size(), false)
{
    for (const auto& band : bands)
        shared.push_back (makeCoefficients (band, sampleRate));

    for (auto& channel : filters)
        for (auto& coefficients : shared)
            channel.emplace_back (coefficients);
}

juce::dsp::IIR::Coefficients<float>::Ptr ReferenceFilterBank::makeCoefficients (const BandParameters& band, double rate)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;

    // Keeps the frequency 100 Hz under Nyquist: at 48 kHz at most 23900 Hz.
    const auto f = static_cast<float> (std::min (band.frequencyHz, rate / 2.0 - 100.0));
    const auto q = static_cast<float> (band.q);
    // decibelsToGain gives 0 at -100 dB and below; the floor keeps the factor handed to the shelf
    // and peak makers above 0.
    const auto g = std::max (juce::Decibels::decibelsToGain (static_cast<float> (band.gainDb)), 1.0e-15f);

    switch (band.type)
    {
        case BandType::lowPass:
            return Coefficients::makeLowPass (rate, f);
        case BandType::highPass:
            return Coefficients::makeHighPass (rate, f);
        case BandType::lowShelf:
            return Coefficients::makeLowShelf (rate, f, q, g);
        case BandType::highShelf:
            return Coefficients::makeHighShelf (rate, f, q, g);
        case BandType::peak:
            return Coefficients::makePeakFilter (rate, f, q, g);
    }

    // Reached only for a type outside the listed cases, and the caller then gets a null pointer.
    return nullptr;
}

void ReferenceFilterBank::setBand (const BandParameters& band, size_t bandIndex)
{
    const auto target = makeCoefficients (band, sampleRate);
    // Increments start from the coefficients as they stand, so a call mid-ramp glides on from
    // wherever the previous ramp had got to.
    const auto* current = shared[bandIndex]->getRawCoefficients();

    for (size_t k = 0; k < 5; ++k)
    {
        targets[bandIndex][k] = target->coefficients[static_cast<int> (k)];
        increments[bandIndex][k] = (targets[bandIndex][k] - current[k]) / stepsPerRamp;
    }

    counters[bandIndex] = 0;
    ramping[bandIndex] = true;
}

void ReferenceFilterBank::advanceRamps()
{
    for (size_t band = 0; band < shared.size(); ++band)
    {
        if (! ramping[band])
            continue;

        auto* c = shared[band]->getRawCoefficients();

        // Steps 1 to 127 add the increment; step 128 overwrites with the target, so accumulated
        // rounding never remains.
        if (++counters[band] >= stepsPerRamp)
        {
            for (size_t k = 0; k < 5; ++k)
                c[k] = targets[band][k];

            ramping[band] = false;
        }
        else
        {
            for (size_t k = 0; k < 5; ++k)
                c[k] += increments[band][k];
        }
    }
}

void ReferenceFilterBank::process (juce::AudioBuffer<float>& buffer)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        // i restarts at 0 with every call, so a step runs at the first sample of each block,
        // however short.
        if (i % samplesPerStep == 0)
            advanceRamps();

        for (size_t ch = 0; ch < filters.size(); ++ch)
        {
            auto sample = buffer.getSample (static_cast<int> (ch), i);

            for (auto& filter : filters[ch])
                sample = filter.processSample (sample);

            buffer.setSample (static_cast<int> (ch), i, sample);
        }
    }
}
