// Audio through the built Ferrowind.vst3 as a host runs it.

#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstring>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequency, float amplitude)
{
    juce::AudioBuffer<float> sine (numChannels, numSamples);

    for (int channel = 0; channel < numChannels; ++channel)
        for (int i = 0; i < numSamples; ++i)
            sine.setSample (
                channel, i,
                amplitude
                    * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate)));

    return sine;
}

void processInBlocks (juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& signal)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start,
                                        std::min (blockSize, signal.getNumSamples() - start));
        plugin.processBlock (block, midi);
    }
}

/** Magnitude of one biquad (b0, b1, b2, a0, a1, a2) at a frequency. */
double magnitude (const std::array<double, 6>& c, double frequency)
{
    const auto z1 = std::polar (1.0, -juce::MathConstants<double>::twoPi * frequency / sampleRate);
    const auto z2 = z1 * z1;
    return std::abs (c[0] + c[1] * z1 + c[2] * z2) / std::abs (c[3] + c[4] * z1 + c[5] * z2);
}

enum class Shape
{
    lowPass,
    highPass,
    lowShelf,
    highShelf,
    peak
};

/** The bilinear Butterworth and Audio EQ Cookbook sections the tone equaliser is made of. */
std::array<double, 6> section (Shape shape, double f, double q, double gainDb)
{
    const auto root2 = std::sqrt (2.0);

    if (shape == Shape::lowPass || shape == Shape::highPass)
    {
        const auto n = shape == Shape::lowPass ? 1.0 / std::tan (juce::MathConstants<double>::pi * f / sampleRate)
                                               : std::tan (juce::MathConstants<double>::pi * f / sampleRate);
        const auto c = 1.0 / (1.0 + root2 * n + n * n);
        const auto sign = shape == Shape::lowPass ? 1.0 : -1.0;
        return { c, sign * 2.0 * c, c, 1.0, sign * 2.0 * c * (1.0 - n * n), c * (1.0 - root2 * n + n * n) };
    }

    const auto a = std::sqrt (std::pow (10.0, gainDb / 20.0));
    const auto w = juce::MathConstants<double>::twoPi * f / sampleRate;
    const auto cw = std::cos (w), sw = std::sin (w);

    if (shape == Shape::peak)
    {
        const auto alpha = sw / (2.0 * q);
        return { 1.0 + alpha * a, -2.0 * cw, 1.0 - alpha * a, 1.0 + alpha / a, -2.0 * cw, 1.0 - alpha / a };
    }

    const auto beta = sw * std::sqrt (a) / q;

    if (shape == Shape::lowShelf)
        return { a * ((a + 1) - (a - 1) * cw + beta), 2 * a * ((a - 1) - (a + 1) * cw),
                 a * ((a + 1) - (a - 1) * cw - beta), (a + 1) + (a - 1) * cw + beta,
                 -2 * ((a - 1) + (a + 1) * cw),       (a + 1) + (a - 1) * cw - beta };

    return { a * ((a + 1) + (a - 1) * cw + beta), -2 * a * ((a - 1) + (a + 1) * cw),
             a * ((a + 1) + (a - 1) * cw - beta), (a + 1) - (a - 1) * cw + beta,
             2 * ((a - 1) - (a + 1) * cw),        (a + 1) - (a - 1) * cw - beta };
}

double rms (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
{
    double sum = 0.0;
    for (int i = start; i < start + numSamples; ++i)
        sum += juce::square (static_cast<double> (buffer.getSample (channel, i)));
    return std::sqrt (sum / numSamples);
}
} // namespace

// At the default settings a sine at -40 dBFS stays under every level-dependent threshold:
// the automatic gain's -30 dB gate, the compressor's knee (from -30.5 dB) and the
// limiter's -15 dB. The saturators, 10 and 5 dB below their clipping, are linear to
// within 1e-9. What remains is the tone equaliser at its default bands and the
// compressor's make-up of 0.22222137 dB; the speaker voicing is off and both gains sit
// at 0 dB. So the output is the input times the equaliser's magnitude at 1 kHz times
// the make-up gain.
TEST (HostedAudio, SineAtDefaultsComesOutFiniteAtTheChainsLevel)
{
    constexpr double frequency = 1000.0;
    constexpr float amplitude = 0.01f;
    constexpr double toleranceDb = 0.01;

    auto plugin = HostedPlugin::create (sampleRate, blockSize, 2);
    ASSERT_NE (plugin, nullptr);

    // One and a half seconds: the equaliser's glides to its default bands take 2048
    // samples and the limiter's make-up ramp 10 ms; the last half second is measured.
    auto signal = makeSine (2, 72000, frequency, amplitude);
    processInBlocks (*plugin, signal);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (channel, i))) << "channel " << channel << " sample " << i;

    const std::array<std::array<double, 6>, 9> toneBands { {
        section (Shape::highPass, 86.8, 0.707, 0.0),
        section (Shape::lowShelf, 117.0, 1.0, 0.5),
        section (Shape::peak, 508.4, 0.87, 2.25),
        section (Shape::peak, 1270.0, 2.34, 0.55),
        section (Shape::peak, 2860.0, 1.86, -5.0),
        section (Shape::peak, 4111.0, 0.707, 0.0),
        section (Shape::highShelf, 4472.136, 1.17, -5.666667),
        section (Shape::lowPass, 8944.272, 0.707, 0.0),
        section (Shape::lowPass, 8944.272, 0.707, 0.0),
    } };

    double gain = std::pow (10.0, 0.22222137 / 20.0);
    for (const auto& band : toneBands)
        gain *= magnitude (band, frequency);

    const auto expectedDb = juce::Decibels::gainToDecibels (amplitude / std::sqrt (2.0) * gain);

    // 24000 samples: a whole number of periods of 1 kHz.
    for (int channel = 0; channel < 2; ++channel)
        EXPECT_NEAR (juce::Decibels::gainToDecibels (rms (signal, channel, 48000, 24000)), expectedDb, toleranceDb)
            << "channel " << channel;
}

TEST (HostedAudio, BypassThroughTheHostLeavesEverySampleAsItWas)
{
    for (const auto numChannels : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << numChannels << " channels");
        auto plugin = HostedPlugin::create (sampleRate, blockSize, numChannels);
        ASSERT_NE (plugin, nullptr);

        // Some audio first, so that bypass interrupts a running chain.
        auto before = makeSine (numChannels, 9600, 220.0, 0.8f);
        processInBlocks (*plugin, before);

        plugin->getBypassParameter()->setValueNotifyingHost (1.0f);
        auto signal = makeSine (numChannels, 9600, 3300.0, 0.9f);
        const auto original = signal;
        processInBlocks (*plugin, signal);

        for (int channel = 0; channel < numChannels; ++channel)
            EXPECT_EQ (std::memcmp (signal.getReadPointer (channel), original.getReadPointer (channel),
                                    sizeof (float) * static_cast<size_t> (signal.getNumSamples())),
                       0)
                << "channel " << channel;
    }
}
