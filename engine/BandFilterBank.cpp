#include "engine/BandFilterBank.h"

#include <algorithm>

namespace
{
using Lanes = juce::dsp::SIMDRegister<float>;

constexpr size_t coefficientsPerBand = 5;
constexpr int rampInterval = 16; // samples from one ramp step to the next
constexpr uint16_t preparedRampSteps = 128;
constexpr double nyquistMarginHz = 100.0;
constexpr float gainFactorFloor = 1.0e-15f; // -300 dB, keeps the shelf and peak square roots finite

constexpr BandFilterBank::Coefficients passThrough { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

/** Divides b0, b1, b2, a1, a2 by a0 exactly as juce::dsp::IIR::Coefficients stores
    them (through the reciprocal); a zero or subnormal a0 gives five zeros. */
BandFilterBank::Coefficients normalise (const std::array<float, 6>& raw) noexcept
{
    const auto a0 = raw[3];
    const auto a0Inverse = juce::approximatelyEqual (a0, 0.0f) ? 0.0f : 1.0f / a0;
    return { raw[0] * a0Inverse, raw[1] * a0Inverse, raw[2] * a0Inverse, raw[4] * a0Inverse, raw[5] * a0Inverse };
}

/** One sample through one band on every lane at once, one channel per lane. Per lane
    this is the arithmetic, operand order included, of juce::dsp::IIR::Filter<float>::
    processSample for a second-order filter (which does not flush denormals per sample
    either), so each channel gets the samples JUCE's filter would give it. */
inline Lanes tick (const float* c, Lanes input, Lanes& z1, Lanes& z2) noexcept
{
    const auto output = (Lanes::expand (c[0]) * input) + z1;
    z1 = (Lanes::expand (c[1]) * input) - (Lanes::expand (c[3]) * output) + z2;
    z2 = (Lanes::expand (c[2]) * input) - (Lanes::expand (c[4]) * output);
    return output;
}

/** Copies samples [start, start + count) of up to Lanes::size() channels into lanes;
    lanes without a channel hold zeros. */
inline void interleave (float* const* channels, int numChannels, int start, int count, Lanes* frames) noexcept
{
    alignas (Lanes) float frame[Lanes::size()] {};

    for (int i = 0; i < count; ++i)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            frame[ch] = channels[ch][start + i];

        frames[i] = Lanes::fromRawArray (frame);
    }
}

inline void deinterleave (const Lanes* frames, int start, int count, float* const* channels, int numChannels) noexcept
{
    alignas (Lanes) float frame[Lanes::size()];

    for (int i = 0; i < count; ++i)
    {
        frames[i].copyToRawArray (frame);

        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][start + i] = frame[ch];
    }
}
} // namespace

void BandFilterBank::addBand (const BandParameters& parameters)
{
    bands.push_back (parameters);
    rampCounters.push_back (0);
    rampActive.push_back (false);
    coefficientIncrements.insert (coefficientIncrements.end(), coefficientsPerBand, 0.0f);
    targetCoefficients.insert (targetCoefficients.end(), coefficientsPerBand, 0.0f);
    coefficients.insert (coefficients.end(), coefficientsPerBand, 0.0f);
}

void BandFilterBank::prepare (const juce::dsp::ProcessSpec& spec)
{
    if (juce::roundToInt (spec.sampleRate) != juce::roundToInt (sampleRate) || spec.numChannels != numChannels)
    {
        numChannels = static_cast<uint8_t> (spec.numChannels);
        sampleRate = spec.sampleRate;
        filters.assign ((numChannels + Lanes::size() - 1) / Lanes::size(), {});
        rebuildFilters();
    }

    std::fill (rampActive.begin(), rampActive.end(), false);
    std::fill (rampCounters.begin(), rampCounters.end(), uint16_t { 0 });

    for (auto& group : filters)
        std::fill (group.begin(), group.end(), FilterState {});

    rampSteps = preparedRampSteps;
}

void BandFilterBank::rebuildFilters()
{
    for (size_t band = 0; band < bands.size(); ++band)
    {
        const auto c = makeCoefficients (bands[band]);
        std::copy (c.begin(), c.end(), coefficients.begin() + static_cast<std::ptrdiff_t> (band * coefficientsPerBand));
    }

    for (auto& group : filters)
        group.assign (bands.size(), FilterState {});
}

BandFilterBank::Coefficients BandFilterBank::makeCoefficients (const BandParameters& band) const noexcept
{
    using Makers = juce::dsp::IIR::ArrayCoefficients<float>;

    // Before the first prepare there is no rate to design for; nothing is processed then.
    if (! (sampleRate > 0.0))
        return passThrough;

    const auto frequency = static_cast<float> (std::min (band.frequencyHz, sampleRate / 2.0 - nyquistMarginHz));
    const auto q = static_cast<float> (band.q);
    const auto gainFactor =
        std::max (juce::Decibels::decibelsToGain (static_cast<float> (band.gainDb)), gainFactorFloor);

    switch (band.type)
    {
        case BandType::lowPass:
            return normalise (Makers::makeLowPass (sampleRate, frequency));
        case BandType::highPass:
            return normalise (Makers::makeHighPass (sampleRate, frequency));
        case BandType::lowShelf:
            return normalise (Makers::makeLowShelf (sampleRate, frequency, q, gainFactor));
        case BandType::highShelf:
            return normalise (Makers::makeHighShelf (sampleRate, frequency, q, gainFactor));
        case BandType::peak:
            return normalise (Makers::makePeakFilter (sampleRate, frequency, q, gainFactor));
    }

    // No bank builds a band of another type; such a band leaves the signal as it is.
    return passThrough;
}

void BandFilterBank::setBand (const BandParameters& parameters, size_t bandIndex) noexcept
{
    if (bandIndex >= bands.size())
        return;

    updating = true;
    bands[bandIndex] = parameters;

    const auto target = makeCoefficients (parameters);
    const auto first = bandIndex * coefficientsPerBand;

    for (size_t k = 0; k < coefficientsPerBand; ++k)
    {
        targetCoefficients[first + k] = target[k];
        coefficientIncrements[first + k] = (target[k] - coefficients[first + k]) / rampSteps;
    }

    rampCounters[bandIndex] = 0;
    rampActive[bandIndex] = true;
    updating = false;
}

void BandFilterBank::setBandGain (float gainDb, size_t bandIndex) noexcept
{
    if (bandIndex >= bands.size())
        return;

    auto band = bands[bandIndex];
    band.gainDb = gainDb;
    setBand (band, bandIndex);
}

void BandFilterBank::setBandFrequency (float frequencyHz, size_t bandIndex) noexcept
{
    if (bandIndex >= bands.size())
        return;

    auto band = bands[bandIndex];
    band.frequencyHz = frequencyHz;
    setBand (band, bandIndex);
}

void BandFilterBank::advanceCoefficientRamps() noexcept
{
    if (updating)
        return;

    for (size_t band = 0; band < bands.size(); ++band)
    {
        if (! rampActive[band])
            continue;

        const auto first = band * coefficientsPerBand;

        if (++rampCounters[band] >= rampSteps)
        {
            // The last step lands on the target exactly, not on a sum of rounded increments.
            for (size_t k = 0; k < coefficientsPerBand; ++k)
                coefficients[first + k] = targetCoefficients[first + k];

            rampActive[band] = false;
        }
        else
        {
            for (size_t k = 0; k < coefficientsPerBand; ++k)
                coefficients[first + k] += coefficientIncrements[first + k];
        }
    }
}

void BandFilterBank::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! enabled || bands.empty())
        return;

    // A buffer with fewer channels than prepared gets its own channels filtered rather
    // than writes past its end.
    const auto channelsToRun = std::min (static_cast<int> (numChannels), buffer.getNumChannels());
    const auto numSamples = buffer.getNumSamples();
    const auto numBands = bands.size();
    auto* const* channelData = buffer.getArrayOfWritePointers();

    // Sample by sample, every channel through every band in order, a ramp step before
    // every 16th sample. The channels run side by side in the lanes of SIMD registers:
    // they share the coefficients and never mix, and one recursion costs what one channel
    // would. Going sample-major across the bands lets the processor overlap the bands'
    // recursions, which bound the speed when each band runs alone.
    for (int start = 0; start < numSamples; start += rampInterval)
    {
        advanceCoefficientRamps();

        const auto runLength = std::min (rampInterval, numSamples - start);
        const auto* bandCoefficients = coefficients.data();

        for (size_t group = 0; group < filters.size(); ++group)
        {
            const auto firstChannel = static_cast<int> (group * Lanes::size());
            const auto groupChannels = std::min (static_cast<int> (Lanes::size()), channelsToRun - firstChannel);

            if (groupChannels <= 0)
                break;

            Lanes frames[rampInterval];
            interleave (channelData + firstChannel, groupChannels, start, runLength, frames);
            auto* state = filters[group].data();

            for (int i = 0; i < runLength; ++i)
            {
                auto x = frames[i];

                for (size_t band = 0; band < numBands; ++band)
                    x = tick (bandCoefficients + band * coefficientsPerBand, x, state[band].s1, state[band].s2);

                frames[i] = x;
            }

            deinterleave (frames, start, runLength, channelData + firstChannel, groupChannels);
        }
    }
}
