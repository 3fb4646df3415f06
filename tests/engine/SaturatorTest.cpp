#include "engine/Saturator.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

TEST (SoftClip, ValuesAtKnownPointsAndBeyondTheKnee)
{
    struct Case
    {
        float input;
        float expected;
        float tolerance; // 0: exact
    };
    constexpr float inf = std::numeric_limits<float>::infinity();
    const std::array<Case, 11> cases { {
        { 0.0f, 0.0f, 0.0f },
        { 0.5f, 0.49744f, 1e-6f },
        { 1.0f, 0.91808f, 1e-6f },
        { 1.25f, 1.0f, 0.0f },
        { -1.25f, -1.0f, 0.0f },
        { -3.0f, -1.0f, 0.0f },
        { 1.0e30f, 1.0f, 0.0f },
        { inf, 1.0f, 0.0f },
        { -inf, -1.0f, 0.0f },
        { std::nextafter (1.25f, 0.0f), 1.0f, 1e-6f },
        { 1.24f, 0.9998413f, 1e-6f },
    } };

    for (const auto& c : cases)
        EXPECT_NEAR (softClip (c.input), c.expected, c.tolerance) << c.input;

    EXPECT_LT (softClip (1.24f), 1.0f);
}

// The curve is odd, rises monotonically up to the knee and never leaves [-1, 1]; a NaN stays NaN.
TEST (SoftClip, OddMonotonicBoundedAndNanPreserving)
{
    float previous = softClip (-2.0f);
    for (float x = -2.0f; x <= 2.0f; x += 1.0f / 1024.0f)
    {
        const float y = softClip (x);
        EXPECT_EQ (softClip (-x), -y) << x;
        EXPECT_LE (std::abs (y), 1.0f) << x;
        EXPECT_GE (y, previous) << x;
        previous = y;
    }

    EXPECT_TRUE (std::isnan (softClip (std::numeric_limits<float>::quiet_NaN())));
}

// Gains settled at pre/post dB, one sample of 1.0 through the stage (the input saturator at
// "grit" 0.5 and 1, and a stage that only shapes).
TEST (Saturator, SettledGainsAroundTheShaper)
{
    struct Case
    {
        float preDb;
        float postDb;
        float expected;
    };
    const std::array<Case, 3> cases { {
        { -10.0f, 10.0f, 0.99918085f },
        { 20.0f, -20.0f, 0.1f },
        { 0.0f, 0.0f, 0.91808f },
    } };

    for (const auto& c : cases)
    {
        Saturator saturator;
        saturator.prepare ({ 48000.0, 512, 2 });
        saturator.setPreGainDb (c.preDb);
        saturator.setPostGainDb (c.postDb);

        auto signal = constantSignal (2, 1024, 1.0f); // ramps end after 480 samples
        processInBlocks (saturator, signal, 512);

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (signal.getSample (channel, 1023), c.expected, 1e-6f) << c.preDb << " channel " << channel;
    }
}

// A new setting glides linearly from the present gain over 10 ms (480 samples at 48 kHz),
// the same on every channel, and holds there.
TEST (Saturator, GainChangeRampsLinearlyOverTenMilliseconds)
{
    Saturator saturator;
    saturator.prepare ({ 48000.0, 512, 2 });
    saturator.setPostGainDb (-20.0f);

    constexpr float input = 0.5f;
    auto signal = constantSignal (2, 512, input);
    saturator.process (signal);

    const float shaped = softClip (input);
    const auto postGainAt = [] (int sample) { return 1.0f + (float) (sample + 1) * (0.1f - 1.0f) / 480.0f; };
    for (int channel = 0; channel < 2; ++channel)
    {
        // The ramp adds its step in float, so mid-ramp values carry accumulated rounding.
        EXPECT_NEAR (signal.getSample (channel, 0), shaped * postGainAt (0), 1e-6f);
        EXPECT_NEAR (signal.getSample (channel, 239), shaped * postGainAt (239), 1e-5f);
        EXPECT_GT (signal.getSample (channel, 478), shaped * 0.1f);
        EXPECT_NEAR (signal.getSample (channel, 479), shaped * 0.1f, 1e-7f);
        EXPECT_EQ (signal.getSample (channel, 511), signal.getSample (channel, 479));
    }
}

// The fused loop must apply the ramps exactly as gain, shape, gain over the whole block
// would, with the block split anywhere.
TEST (Saturator, MatchesGainShapeGainWhateverTheBlockSize)
{
    constexpr int length = 2000;
    auto reference = juce::AudioBuffer<float> (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            reference.setSample (channel, i, 1.5f * std::sin (0.01f * (float) i + (float) channel));

    juce::dsp::Gain<float> pre, post;
    for (auto* gain : { &pre, &post })
    {
        gain->setGainLinear (1.0f);
        gain->setRampDurationSeconds (0.01);
        gain->prepare ({ 48000.0, length, 2 });
    }
    pre.setGainDecibels (12.0f);
    post.setGainDecibels (-12.0f);
    auto expected = reference;
    juce::dsp::AudioBlock<float> block (expected);
    pre.process (juce::dsp::ProcessContextReplacing<float> (block));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            expected.setSample (channel, i, softClip (expected.getSample (channel, i)));
    post.process (juce::dsp::ProcessContextReplacing<float> (block));

    for (const int blockSize : { 1, 63, 64, 100, 2000 })
    {
        Saturator saturator;
        saturator.prepare ({ 48000.0, 2000, 2 });
        saturator.setPreGainDb (12.0f);
        saturator.setPostGainDb (-12.0f);
        auto signal = reference;
        processInBlocks (saturator, signal, blockSize);

        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (signal.getSample (channel, i), expected.getSample (channel, i))
                    << "block size " << blockSize << ", channel " << channel << ", sample " << i;
    }
}
