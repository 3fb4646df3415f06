#include "engine/TaCompressor.h"
#include "engine/TaLimiter2.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** Records the linked detector value that reaches the gain computer and changes nothing. */
struct DetectorProbe : TaCompressor
{
    float computeGainDb (float detectorValue) override
    {
        seen.push_back (detectorValue);
        return 0.0f;
    }

    std::vector<float> seen;
};

/** The same curve as Base, reached through one virtual call per sample: the plain form that
    the block path of Base must reproduce bit for bit. */
template <typename Base>
struct PerSampleCurve : Base
{
    float computeGainDb (float detectorValue) override { return Base::computeGainDb (detectorValue); }
};
} // namespace

TEST (TaCompressor, SoftKneeCurve)
{
    struct Case
    {
        float thresholdDb, ratio, kneeDb, levelDb, expectedDb;
    };
    const std::array<Case, 8> cases { {
        { -20.0f, 4.0f, 10.0f, -30.0f, 0.0f },     // below the knee
        { -20.0f, 4.0f, 10.0f, -25.0f, 0.0f },     // lower knee edge
        { -20.0f, 4.0f, 10.0f, -20.0f, -0.9375f }, // inside the knee
        { -20.0f, 4.0f, 10.0f, -15.0f, -3.75f },   // upper knee edge, where both formulas agree
        { -20.0f, 4.0f, 10.0f, -10.0f, -7.5f },    // above the knee
        { -20.0f, 4.0f, 10.0f, -200.0f, 0.0f },    // silence: floored at -100 dB
        { -20.0f, 4.0f, 0.0f, -20.0f, 0.0f },      // no knee width, level at the threshold: finite
        { -20.0f, 4.0f, 0.0f, -10.0f, -7.5f },     // no knee width: hard knee
    } };

    for (const auto& c : cases)
    {
        TaCompressor compressor;
        compressor.setThresholdDb (c.thresholdDb);
        compressor.setRatio (c.ratio);
        compressor.setKneeDb (c.kneeDb);
        EXPECT_NEAR (compressor.computeGainDb (fromDb (c.levelDb)), c.expectedDb, 1e-4f)
            << "knee " << c.kneeDb << ", level " << c.levelDb;
    }
    EXPECT_EQ (TaCompressor().computeGainDb (0.0f), 0.0f);
}

TEST (TaLimiter2, HardKneeWhateverTheKneeWidth)
{
    struct Case
    {
        float levelDb, expectedDb;
    };
    const std::array<Case, 4> cases { { { -10.0f, 0.0f }, { 0.0f, 0.0f }, { 6.0f, -5.94f }, { 20.0f, -19.8f } } };

    for (const float kneeDb : { 0.0f, 10.0f, 40.0f })
        for (const auto& c : cases)
        {
            TaLimiter2 limiter; // threshold 0 dB, ratio 100
            limiter.setKneeDb (kneeDb);
            EXPECT_NEAR (limiter.computeGainDb (fromDb (c.levelDb)), c.expectedDb, 1e-4f)
                << "knee " << kneeDb << ", level " << c.levelDb;
        }
}

// One gain for all channels, set by the loudest: a quiet channel beside a loud one is turned
// down as much as the loud one; a quiet channel alone only gets the make-up gain.
TEST (TaCompressor, StereoLinkGivesEveryChannelTheLoudestChannelsGain)
{
    struct Case
    {
        int numChannels;
        int loudChannel; // -1: none
        float expectedGainDb;
    };
    constexpr float makeupDb = 6.0f;
    const std::array<Case, 3> cases { {
        { 2, 0, -15.0f + makeupDb }, // 0 dB level, 20 dB over a -20 dB threshold at 4:1
        { 2, 1, -15.0f + makeupDb },
        { 1, -1, makeupDb },
    } };

    for (const auto& c : cases)
    {
        TaCompressor compressor;
        compressor.setThresholdDb (-20.0f);
        compressor.setRatio (4.0f);
        compressor.setKneeDb (10.0f);
        compressor.setAttackMs (0.0f);
        compressor.setReleaseMs (100.0f);
        compressor.setMakeupGainDb (makeupDb);
        compressor.prepare ({ sampleRate, 256, (juce::uint32) c.numChannels });

        auto signal = constantSignal (c.numChannels, 256, 0.01f);
        if (c.loudChannel >= 0)
            juce::FloatVectorOperations::fill (signal.getWritePointer (c.loudChannel), 1.0f, 256);
        const auto input = signal;
        compressor.process (signal);

        for (int channel = 0; channel < c.numChannels; ++channel)
            for (const int i : { 0, 255 })
                EXPECT_NEAR (signal.getSample (channel, i) / input.getSample (channel, i), fromDb (c.expectedGainDb),
                             1e-5f)
                    << "loud " << c.loudChannel << ", channel " << channel << ", sample " << i;
    }
}

// The detector's times are one-pole time constants: a step is 63 % covered after one time
// constant (240 samples for 5 ms at 48 kHz), a zero attack follows at once. A subclass's curve
// is what the block reaches.
TEST (TaCompressor, DetectorTimesAreTimeConstants)
{
    struct Case
    {
        float attackMs, releaseMs;
        float stepFrom, stepTo;
        int checkedSample; // counted from the step, 0 = the step's first sample
        float expected;
    };
    const float oneTimeConstant = 1.0f - std::exp (-1.0f);
    const std::array<Case, 3> cases { {
        { 5.0f, 30.0f, 0.0f, 1.0f, 239, oneTimeConstant },
        { 0.0f, 30.0f, 0.0f, 1.0f, 0, 1.0f },
        { 0.0f, 30.0f, 1.0f, 0.0f, 1439, 1.0f - oneTimeConstant },
    } };

    for (const auto& c : cases)
    {
        DetectorProbe probe;
        probe.setAttackMs (c.attackMs);
        probe.setReleaseMs (c.releaseMs);
        probe.setMakeupGainDb (0.0f);
        probe.prepare ({ sampleRate, 2048, 1 });

        auto settle = constantSignal (1, 16, c.stepFrom);
        probe.process (settle);
        probe.seen.clear();
        auto step = constantSignal (1, 2048, c.stepTo);
        probe.process (step);

        ASSERT_EQ (probe.seen.size(), 2048u);
        EXPECT_NEAR (probe.seen[(size_t) c.checkedSample], c.expected, 1e-4f) << "attack " << c.attackMs;
    }
}

// The block path (curve inlined, quiet samples skipping the logarithm) must give exactly what
// one virtual computeGainDb per sample gives, over levels from silence to far above threshold.
template <typename Stage>
class CompressorBlockPath : public ::testing::Test
{
};
using CompressorStages = ::testing::Types<TaCompressor, TaLimiter2>;
TYPED_TEST_SUITE (CompressorBlockPath, CompressorStages);

TYPED_TEST (CompressorBlockPath, MatchesPerSampleVirtualCurve)
{
    constexpr int length = 48000;
    juce::AudioBuffer<float> input (2, length);
    for (int i = 0; i < length; ++i)
    {
        const float levelDb = -130.0f + 145.0f * (float) i / (float) length;
        const float sine = std::sin (0.05f * (float) i);
        input.setSample (0, i, fromDb (levelDb) * sine);
        input.setSample (1, i, fromDb (levelDb - 3.0f) * sine * sine);
    }
    input.setSample (0, 0, 0.0f);

    TypeParam blockPath;
    PerSampleCurve<TypeParam> perSample;
    for (TaCompressor* stage : { static_cast<TaCompressor*> (&blockPath), static_cast<TaCompressor*> (&perSample) })
    {
        stage->setThresholdDb (-23.0f);
        stage->setRatio (4.5f);
        stage->setKneeDb (15.0f);
        stage->setAttackMs (1.0f);
        stage->setReleaseMs (22.9f);
        stage->setMakeupGainDb (0.22222137f);
        stage->prepare ({ sampleRate, 512, 2 });
    }

    auto fromBlockPath = input;
    auto fromPerSample = input;
    processInBlocks (blockPath, fromBlockPath, 512);
    processInBlocks (perSample, fromPerSample, 512);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            ASSERT_EQ (fromBlockPath.getSample (channel, i), fromPerSample.getSample (channel, i))
                << "channel " << channel << ", sample " << i;
}

//==============================================================================
// A make-up change after prepare glides linearly, one step per sample, over the largest
// whole number of samples within 10 ms (441 at 44.1 kHz, 220 at 22.05 kHz): it neither
// jumps nor takes longer. The input, at -60 dB, sits far under the knee and the threshold,
// so only the make-up acts and the output over the input is the make-up gain of each sample.
template <typename Stage>
class CompressorMakeupGain : public ::testing::Test
{
};
TYPED_TEST_SUITE (CompressorMakeupGain, CompressorStages);

TYPED_TEST (CompressorMakeupGain, ChangeAfterPrepareGlidesOverTenMilliseconds)
{
    struct Case
    {
        double sampleRate;
        int rampLength;
    };
    constexpr std::array<Case, 2> cases { { { 44100.0, 441 }, { 22050.0, 220 } } };
    constexpr float input = 0.001f; // -60 dB
    constexpr int blockSize = 256;
    const float target = fromDb (6.0f);

    for (const auto& c : cases)
    {
        TypeParam stage;
        stage.setThresholdDb (-23.0f);
        stage.setRatio (4.5f);
        stage.setKneeDb (15.0f);
        stage.setMakeupGainDb (0.0f);
        stage.prepare ({ c.sampleRate, blockSize, 2 });

        auto before = constantSignal (2, blockSize, input);
        stage.process (before);
        ASSERT_EQ (before.getSample (1, blockSize - 1), input) << c.sampleRate;

        stage.setMakeupGainDb (6.0f);
        auto signal = constantSignal (2, 4 * blockSize, input);
        processInBlocks (stage, signal, blockSize);

        // The ramp adds its step in float a few hundred times: 1e-4 allows for the rounding
        // and is under a twentieth of one step, so a glide a sample early or late shows.
        const float step = (target - 1.0f) / (float) c.rampLength;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < signal.getNumSamples(); ++i)
            {
                const float expected = i < c.rampLength ? 1.0f + (float) (i + 1) * step : target;
                ASSERT_NEAR (signal.getSample (channel, i) / input, expected, 1e-4f)
                    << "rate " << c.sampleRate << ", channel " << channel << ", sample " << i;
            }
    }
}
