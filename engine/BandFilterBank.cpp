#include "engine/BandFilterBank.h"

#include <algorithm>

namespace
{
constexpr size_t coefficientsPerBand = 5;
constexpr uint16_t preparedRampSteps = 128;
constexpr double nyquistMarginHz = 100.0;
constexpr float gainFactorFloor = 1.0e-15f; // -300 dB, keeps the shelf and peak square roots finite

constexpr size_t maxStereoBands = 16;

constexpr BandFilterBank::Coefficients passThrough { 1.0f, 0.0f, 0.0f, 0.0f, 0.0f };

/** Divides b0, b1, b2, a1, a2 by a0 exactly as juce::dsp::IIR::Coefficients stores
    them (through the reciprocal); a zero or subnormal a0 gives five zeros. */
BandFilterBank::Coefficients normalise (const std::array<float, 6>& raw) noexcept
{
    const auto a0 = raw[3];
    const auto a0Inverse = juce::approximatelyEqual (a0, 0.0f) ? 0.0f : 1.0f / a0;
    return { raw[0] * a0Inverse, raw[1] * a0Inverse, raw[2] * a0Inverse, raw[4] * a0Inverse, raw[5] * a0Inverse };
}

/** Runs one band over a stretch of one channel, in place. The arithmetic, operand
    order included, is that of juce::dsp::IIR::Filter<float>::processSample for a
    second-order filter, which does not flush denormals per sample either. */
inline void runBiquad (float* samples, int numSamples, const float* c, float& s1, float& s2) noexcept
{
    const auto b0 = c[0], b1 = c[1], b2 = c[2], a1 = c[3], a2 = c[4];
    auto z1 = s1, z2 = s2;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto input = samples[i];
        const auto output = (b0 * input) + z1;
        z1 = (b1 * input) - (a1 * output) + z2;
        z2 = (b2 * input) - (a2 * output);
        samples[i] = output;
    }

    s1 = z1;
    s2 = z2;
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
        filters.assign (numChannels, {});
        rebuildFilters();
    }

    std::fill (rampActive.begin(), rampActive.end(), false);
    std::fill (rampCounters.begin(), rampCounters.end(), uint16_t { 0 });

    for (auto& channel : filters)
        std::fill (channel.begin(), channel.end(), FilterState {});

    rampSteps = preparedRampSteps;
}

void BandFilterBank::rebuildFilters()
{
    for (size_t band = 0; band < bands.size(); ++band)
    {
        const auto c = makeCoefficients (bands[band]);
        std::copy (c.begin(), c.end(), coefficients.begin() + static_cast<std::ptrdiff_t> (band * coefficientsPerBand));
    }

    for (auto& channel : filters)
        channel.assign (bands.size(), FilterState {});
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

    // Sample by sample, every channel through every band with a ramp step before every
    // 16th sample, is the same arithmetic as each channel running band after band over
    // the 16 samples between two steps: a band's output at a sample depends only on its
    // own earlier samples and on the bands before it. The run order keeps each band's
    // coefficients and state in registers.
    for (int start = 0; start < numSamples; start += rampInterval)
    {
        advanceCoefficientRamps();

        const auto runLength = std::min (rampInterval, numSamples - start);
        const auto* bandCoefficients = coefficients.data();

        if (channelsToRun == 2 && numBands <= maxStereoBands)
        {
            runStereo (channelData[0] + start, channelData[1] + start, runLength);
            continue;
        }

        for (int ch = 0; ch < channelsToRun; ++ch)
        {
            auto* samples = channelData[ch] + start;
            auto* state = filters[static_cast<size_t> (ch)].data();

            for (size_t band = 0; band < numBands; ++band)
                runBiquad (samples, runLength, bandCoefficients + band * coefficientsPerBand, state[band].s1,
                           state[band].s2);
        }
    }
}

void BandFilterBank::runStereo (float* left, float* right, int numSamples) noexcept
{
    // Left and right each take one lane of a SIMD register and go through every band
    // sample by sample. Per lane these are runBiquad's operations in runBiquad's order, so
    // the numbers are the same; what changes is the waiting. Band after band, each sample
    // waits on the band's own feedback; here the two channels share every instruction, and
    // a sample enters the next band while the band already takes the following sample.
    using Lanes = juce::dsp::SIMDRegister<float>;
    constexpr size_t width = Lanes::SIMDNumElements;
    static_assert (width >= 2, "the two channels need a lane each");

    const auto numBands = bands.size();
    Lanes c[maxStereoBands * coefficientsPerBand];
    Lanes s1[maxStereoBands], s2[maxStereoBands];
    alignas (sizeof (Lanes)) float interleaved[static_cast<size_t> (rampInterval) * width] {};

    const auto pair = [&interleaved] (float l, float r)
    {
        interleaved[0] = l;
        interleaved[1] = r;
        return Lanes::fromRawArray (interleaved);
    };

    for (size_t band = 0; band < numBands; ++band)
    {
        for (size_t k = 0; k < coefficientsPerBand; ++k)
            c[band * coefficientsPerBand + k] = Lanes::expand (coefficients[band * coefficientsPerBand + k]);

        s1[band] = pair (filters[0][band].s1, filters[1][band].s1);
        s2[band] = pair (filters[0][band].s2, filters[1][band].s2);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        interleaved[static_cast<size_t> (i) * width] = left[i];
        interleaved[static_cast<size_t> (i) * width + 1] = right[i];
    }

    for (int i = 0; i < numSamples; ++i)
    {
        auto* frame = interleaved + static_cast<size_t> (i) * width;
        auto x = Lanes::fromRawArray (frame);

        for (size_t band = 0; band < numBands; ++band)
        {
            const auto* k = c + band * coefficientsPerBand;
            const auto y = (k[0] * x) + s1[band];
            s1[band] = ((k[1] * x) - (k[3] * y)) + s2[band];
            s2[band] = (k[2] * x) - (k[4] * y);
            x = y;
        }

        x.copyToRawArray (frame);
    }

    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = interleaved[static_cast<size_t> (i) * width];
        right[i] = interleaved[static_cast<size_t> (i) * width + 1];
    }

    for (size_t band = 0; band < numBands; ++band)
    {
        filters[0][band] = { s1[band].get (0), s2[band].get (0) };
        filters[1][band] = { s1[band].get (1), s2[band].get (1) };
    }
}
