#include "engine/TaBallisticsFilter.h"
#include "tests/engine/ChainTestRig.h"

#include <gtest/gtest.h>

#include <cstring>

// TaBallisticsFilter stands in for juce::dsp::BallisticsFilter<float>: it must give the
// same numbers, bit for bit, as JUCE's filter stepped sample by sample, in both level
// modes, for any times, on one or two channels and across block boundaries.

struct BallisticsCase
{
    const char* name;
    juce::dsp::BallisticsFilterLevelCalculationType type;
    float attackMs, releaseMs;
    int numChannels;
};

class TaBallisticsFilterMatchesJuce : public testing::TestWithParam<BallisticsCase>
{
};

TEST_P (TaBallisticsFilterMatchesJuce, SampleForSample)
{
    const auto& param = GetParam();
    constexpr int blockSize = 300;
    const juce::dsp::ProcessSpec spec { 44100.0, blockSize, static_cast<juce::uint32> (param.numChannels) };

    juce::dsp::BallisticsFilter<float> reference;
    TaBallisticsFilter filter;

    // Configured in the order the chain's stages use: times before and after the type.
    reference.setAttackTime (param.attackMs);
    filter.setAttackTime (param.attackMs);
    reference.setLevelCalculationType (param.type);
    filter.setLevelCalculationType (param.type);
    reference.setReleaseTime (param.releaseMs);
    filter.setReleaseTime (param.releaseMs);
    reference.prepare (spec);
    filter.prepare (spec);

    // Bursts and gaps, so that both coefficients are in use, ending in a long quiet tail
    // where JUCE's own per-block process would start zeroing states.
    auto input = ChainTestRig::makeNoise (param.numChannels, blockSize * 20, 0.7f, 19);
    for (int start = 0; start < input.getNumSamples(); start += 900)
        input.applyGain (start, std::min (450, input.getNumSamples() - start), 0.001f);
    input.applyGain (blockSize * 14, blockSize * 6, 1.0e-4f);

    juce::AudioBuffer<float> expected (param.numChannels, input.getNumSamples());
    for (int channel = 0; channel < param.numChannels; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            expected.setSample (channel, i, reference.processSample (channel, input.getSample (channel, i)));

    juce::AudioBuffer<float> output (param.numChannels, input.getNumSamples());
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        auto in = juce::dsp::AudioBlock<float> (input).getSubBlock ((size_t) start, blockSize);
        auto out = juce::dsp::AudioBlock<float> (output).getSubBlock ((size_t) start, blockSize);
        filter.process (juce::dsp::ProcessContextNonReplacing<float> (in, out));
    }

    for (int channel = 0; channel < param.numChannels; ++channel)
        EXPECT_EQ (std::memcmp (output.getReadPointer (channel), expected.getReadPointer (channel),
                                sizeof (float) * (size_t) input.getNumSamples()),
                   0)
            << "channel " << channel;
}

using Type = juce::dsp::BallisticsFilterLevelCalculationType;

INSTANTIATE_TEST_SUITE_P (TaBallisticsFilter, TaBallisticsFilterMatchesJuce,
                          testing::Values (BallisticsCase { "RmsStereoEnvelopeTimes", Type::RMS, 1884.9556f, 3769.9111f,
                                                            2 },
                                           BallisticsCase { "RmsMono", Type::RMS, 1884.9556f, 1884.9556f, 1 },
                                           BallisticsCase { "PeakStereoCompressorTimes", Type::peak,
                                                            117.2f * 6.2831855f, 22.9f * 6.2831855f, 2 },
                                           BallisticsCase { "PeakMonoAutoGainTimes", Type::peak, 100.0f, 5000.0f, 1 },
                                           BallisticsCase { "PeakInstantAttack", Type::peak, 0.0f, 30.0f, 2 }),
                          [] (const testing::TestParamInfo<BallisticsCase>& testCase)
                          { return std::string (testCase.param.name); });
