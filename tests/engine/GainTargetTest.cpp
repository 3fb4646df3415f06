#include "engine/GainTarget.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
/** Samples until the gain stops ramping, counted from now. */
int samplesUntilSettled (juce::dsp::Gain<float>& gain)
{
    int count = 0;
    for (; gain.isSmoothing(); ++count)
        gain.processSample (1.0f);
    return count;
}
} // namespace

// JUCE 7 restarts a ramp for any new target; a target within float tolerance of the present
// one must leave the running ramp (and the target) alone, a real change must restart it.
TEST (GainTarget, ApproximatelyEqualTargetDoesNotRestartRamp)
{
    struct Case
    {
        float newTarget;
        int expectedRemaining;
        float expectedTarget;
    };
    constexpr float firstTarget = 0.5f;
    constexpr int rampLength = 480; // 0.01 s at 48 kHz
    constexpr int alreadyRun = 100;
    const std::array<Case, 3> cases { {
        { firstTarget, rampLength - alreadyRun, firstTarget },
        { std::nextafter (firstTarget, 1.0f), rampLength - alreadyRun, firstTarget },
        { 0.6f, rampLength, 0.6f },
    } };

    for (const auto& c : cases)
    {
        juce::dsp::Gain<float> gain;
        gain.setRampDurationSeconds (0.01);
        gain.prepare ({ 48000.0, 512, 1 });
        GainTarget::setLinear (gain, firstTarget);
        for (int i = 0; i < alreadyRun; ++i)
            gain.processSample (1.0f);

        GainTarget::setLinear (gain, c.newTarget);

        EXPECT_EQ (gain.getGainLinear(), c.expectedTarget) << c.newTarget;
        EXPECT_EQ (samplesUntilSettled (gain), c.expectedRemaining) << c.newTarget;
    }
}

TEST (GainTarget, DecibelsBelowFloorGiveSilence)
{
    juce::dsp::Gain<float> gain;
    GainTarget::setDecibels (gain, 6.0f);
    EXPECT_NEAR (gain.getGainLinear(), 1.9952623f, 1e-6f);
    GainTarget::setDecibels (gain, -100.0f);
    EXPECT_EQ (gain.getGainLinear(), 0.0f);
}
