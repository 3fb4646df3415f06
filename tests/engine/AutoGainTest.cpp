#include "engine/AutoGain.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int updateInterval = 11025; // a quarter of a second at 44.1 kHz
constexpr int rampLength = 441;       // 10 ms at 44.1 kHz

float toDb (float gain) { return 20.0f * std::log10 (gain); }

void prepareWithTarget (AutoGain& autoGain, float targetDb, int numChannels, int blockSize = 512)
{
    autoGain.setTargetDb (targetDb);
    autoGain.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });
}

/** The gain in dB that the stage applies now: one sample of 1.0, too short to reach an update. */
float appliedGainDb (AutoGain& autoGain)
{
    auto probe = constantSignal (1, 1, 1.0f);
    autoGain.process (probe);
    return toDb (probe.getSample (0, 0));
}
} // namespace

// A steady -6 dB envelope led towards -15 dB: each update closes a fifth of the remaining
// error, so the gain runs -1.8, -3.24, -4.392 dB ... towards -9 dB. The gain is read just
// before the next update, when the 10 ms ramp is long over.
TEST (AutoGain, UpdatesCloseAFifthOfTheErrorEachQuarterSecond)
{
    AutoGain autoGain;
    prepareWithTarget (autoGain, -15.0f, 1);
    const float input = fromDb (-6.0f);
    auto signal = constantSignal (1, 60 * updateInterval, input);
    processInBlocks (autoGain, signal, 512);

    const auto gainDbBeforeUpdate = [&] (int update)
    { return toDb (signal.getSample (0, update * updateInterval - 1) / input); };
    EXPECT_NEAR (gainDbBeforeUpdate (1), 0.0f, 1e-6f);
    EXPECT_NEAR (gainDbBeforeUpdate (2), -1.8f, 1e-3f);
    EXPECT_NEAR (gainDbBeforeUpdate (3), -3.24f, 1e-3f);
    EXPECT_NEAR (gainDbBeforeUpdate (4), -4.392f, 1e-3f);
    EXPECT_NEAR (gainDbBeforeUpdate (60), -9.0f, 1e-3f);
}

// Where the gain ends after many updates: at target minus level, within +-15 dB, and not moved
// at all by levels at or below -30 dB or by silence, however far they are from the target.
TEST (AutoGain, SettlesWithinLimitsAndIgnoresQuietInput)
{
    struct Case
    {
        float inputDb; // -200: silence
        float targetDb;
        float expectedGainDb;
    };
    const std::array<Case, 5> cases { {
        { -6.0f, -15.0f, -9.0f },
        { 6.0f, -15.0f, -15.0f },  // wants -21
        { -25.0f, 0.0f, 15.0f },   // wants +25
        { -30.5f, -15.0f, 0.0f },  // gated
        { -200.0f, -15.0f, 0.0f }, // silence
    } };

    for (const auto& c : cases)
    {
        AutoGain autoGain;
        prepareWithTarget (autoGain, c.targetDb, 2);
        auto signal = constantSignal (2, 80 * updateInterval + 1000, c.inputDb > -200.0f ? fromDb (c.inputDb) : 0.0f);
        processInBlocks (autoGain, signal, 512);

        EXPECT_NEAR (appliedGainDb (autoGain), c.expectedGainDb, 1e-3f) << "input " << c.inputDb;
    }
}

// Updates fall every 11025 samples after prepare whatever the block sizes (with 512-sample
// blocks the first is at index 272 of the 22nd block) and apply from the next sample on.
TEST (AutoGain, UpdatesKeepTheirTimingAcrossBlocks)
{
    constexpr int length = 3 * updateInterval + 100;
    const float input = fromDb (-6.0f);

    for (const int blockSize : { 512, 1, 100, 4096, updateInterval })
    {
        AutoGain autoGain;
        prepareWithTarget (autoGain, -15.0f, 1, blockSize);
        auto signal = constantSignal (1, length, input);
        processInBlocks (autoGain, signal, blockSize);

        std::vector<int> rampStarts;
        for (int i = 0; i < length; ++i)
        {
            const float before = i > 0 ? signal.getSample (0, i - 1) : input;
            const float beforeThat = i > 1 ? signal.getSample (0, i - 2) : input;
            if (signal.getSample (0, i) != before && before == beforeThat)
                rampStarts.push_back (i);
        }

        EXPECT_EQ (rampStarts, (std::vector<int> { updateInterval, 2 * updateInterval, 3 * updateInterval }))
            << "block size " << blockSize;
        EXPECT_EQ (signal.getSample (0, updateInterval - 1), input) << "block size " << blockSize;
    }
}

// The ramp steps once per channel and sample: in stereo channel 1 is one step ahead of
// channel 0 and a 441-step ramp is over after 221 samples.
TEST (AutoGain, StereoRampStepsOncePerChannelAndSample)
{
    AutoGain autoGain;
    prepareWithTarget (autoGain, -15.0f, 2);
    const float input = fromDb (-6.0f);
    auto signal = constantSignal (2, updateInterval + 300, input);
    processInBlocks (autoGain, signal, 512);

    const float target = fromDb (-1.8f);
    const float step = (target - 1.0f) / (float) rampLength;
    const auto gainAt = [&] (int channel, int sinceUpdate)
    { return signal.getSample (channel, updateInterval + sinceUpdate) / input; };

    // The ramp adds its step in float, 441 times: 5e-5 allows for the accumulated rounding.
    for (int k = 0; k < 220; ++k)
    {
        EXPECT_NEAR (gainAt (0, k), 1.0f + (float) (2 * k + 1) * step, 5e-5f) << k;
        EXPECT_NEAR (gainAt (1, k) - gainAt (0, k), step, 1e-6f) << k;
    }
    EXPECT_NE (gainAt (1, 219), gainAt (1, 220));
    for (int k = 220; k < 300; ++k)
        for (int channel = 0; channel < 2; ++channel)
            EXPECT_NEAR (gainAt (channel, k), target, 1e-5f) << k;
    EXPECT_EQ (gainAt (0, 220), gainAt (0, 299));
}

// The adapted gain survives a new prepare (here at another rate); the update counter restarts.
TEST (AutoGain, PrepareKeepsTheAdaptedGain)
{
    AutoGain autoGain;
    prepareWithTarget (autoGain, -15.0f, 1);
    auto signal = constantSignal (1, 3 * updateInterval + 1000, fromDb (-6.0f));
    processInBlocks (autoGain, signal, 512);

    autoGain.prepare ({ 48000.0, 512, 1 });
    EXPECT_NEAR (appliedGainDb (autoGain), -4.392f, 1e-3f);
}

// The measured level is the mean of the channels' peak envelopes, not channel 0's and not
// the loudest, and a falling level is followed with the detector's release: 5000 in
// BallisticsFilter units, a one-pole time constant of 5000 / (2 pi) = 795.8 ms (the attack,
// 100, is 15.9 ms). Each case holds one pair of channel levels for the first quarter second
// and another after it; the gain is read just before each next update, when its 10 ms ramp
// is over, and compared with the update rule applied to the envelopes worked out here.
TEST (AutoGain, FollowsTheChannelMeanOfTheEnvelopesThroughTheirRelease)
{
    struct Case
    {
        const char* name;
        std::array<float, 2> before, after;
    };
    const std::array<Case, 2> cases { {
        { "channels at different levels", { 0.25f, 0.75f }, { 0.25f, 0.75f } },
        { "falling level", { 1.0f, 1.0f }, { 0.1f, 0.1f } },
    } };
    constexpr int numUpdates = 6;
    constexpr float targetDb = -15.0f;

    // The detector's float coefficients, exp (-2 pi 1000 / (fs t)).
    const auto coefficient = [] (double timeMs)
    { return (double) (float) std::exp (-2.0 * juce::MathConstants<double>::pi * 1000.0 / (sampleRate * timeMs)); };
    const double attack = coefficient (100.0), release = coefficient (5000.0);

    for (const auto& c : cases)
    {
        AutoGain autoGain;
        prepareWithTarget (autoGain, targetDb, 2);
        juce::AudioBuffer<float> signal (2, (numUpdates + 1) * updateInterval);
        for (int channel = 0; channel < 2; ++channel)
        {
            auto* samples = signal.getWritePointer (channel);
            std::fill (samples, samples + updateInterval, c.before[(size_t) channel]);
            std::fill (samples + updateInterval, samples + signal.getNumSamples(), c.after[(size_t) channel]);
        }
        processInBlocks (autoGain, signal, 512);

        // A peak follower on a constant input x moves from its state y towards x as
        // x + (y - x) k^n, with the attack coefficient rising and the release falling.
        const auto envelope = [&] (size_t channel, int update)
        {
            const double before = c.before[channel], after = c.after[channel];
            const double atFirstUpdate = before * (1.0 - std::pow (attack, updateInterval));
            const double k = after > atFirstUpdate ? attack : release;
            return after + (atFirstUpdate - after) * std::pow (k, (update - 1) * updateInterval);
        };

        double gainDb = 0.0;
        for (int update = 1; update <= numUpdates; ++update)
        {
            const double levelDb = 20.0 * std::log10 ((envelope (0, update) + envelope (1, update)) / 2.0);
            gainDb = juce::jlimit (-15.0, 15.0, gainDb + (targetDb - (gainDb + levelDb)) * 0.2);

            // The detector rounds its float state at every one of tens of thousands of
            // samples; the gain drifts from these exact envelopes by up to about 0.001 dB.
            const int readAt = (update + 1) * updateInterval - 1;
            for (int channel = 0; channel < 2; ++channel)
                EXPECT_NEAR (toDb (signal.getSample (channel, readAt) / c.after[(size_t) channel]), gainDb, 0.01)
                    << c.name << ", update " << update << ", channel " << channel;
        }
    }
}
