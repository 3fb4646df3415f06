#pragma once

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** An attack/release envelope follower: juce::dsp::BallisticsFilter<float> with the same
    interface, the same coefficients and the same arithmetic per sample, so the same
    numbers, but with the per-sample step inlined and the channels of a stereo block
    stepped together, where JUCE's filter makes one out-of-line call per sample and
    channel. It also keeps small states as they are. JUCE's filter (7 and 8 alike, with
    JUCE_DSP_ENABLE_SNAP_TO_ZERO on by default) zeroes any state at or below 1e-8 at the
    end of every block. For an RMS follower, whose state is the squared level, that is
    every level under -80 dB, and in short blocks a quiet signal is cut back to zero
    before it can climb past that: a steady -60 dBFS signal in 64-sample blocks with a
    300 ms attack would meter about -83.5 dB for ever. Without the snap the meters read
    what the signal is.

    Times are in BallisticsFilter's unit: the coefficient for a time t (ms) is
    exp(-2 pi 1000 / (sample rate t)), or 0 below 0.001 ms. */
class TaBallisticsFilter
{
public:
    using LevelCalculationType = juce::dsp::BallisticsFilterLevelCalculationType;

    TaBallisticsFilter();

    void setAttackTime (float attackTimeMs) noexcept;
    void setReleaseTime (float releaseTimeMs) noexcept;

    /** Peak (the magnitude) or RMS (the square, rooted on the way out); resets the states. */
    void setLevelCalculationType (LevelCalculationType newType) noexcept;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset (float initialValue = 0.0f) noexcept;

    /** Writes the envelope of every input channel and sample to the output block. */
    template <typename ProcessContext>
    void process (const ProcessContext& context) noexcept
    {
        const auto& input = context.getInputBlock();
        auto& output = context.getOutputBlock();
        jassert (input.getNumChannels() <= states.size() && input.getNumChannels() == output.getNumChannels());

        if (context.isBypassed)
        {
            output.copyFrom (input);
            return;
        }

        if (levelType == LevelCalculationType::RMS)
            run<true> (input, output);
        else
            run<false> (input, output);
    }

    float processSample (int channel, float inputValue) noexcept
    {
        return levelType == LevelCalculationType::RMS ? step<true> (states[(size_t) channel], inputValue)
                                                      : step<false> (states[(size_t) channel], inputValue);
    }

private:
    template <bool rms>
    float step (float& state, float x) const noexcept
    {
        x = rms ? x * x : std::abs (x);
        const auto coefficient = x > state ? attackCoefficient : releaseCoefficient;
        state = x + coefficient * (state - x);
        return rms ? std::sqrt (state) : state;
    }

    template <bool rms, typename InputBlock, typename OutputBlock>
    void run (const InputBlock& input, OutputBlock& output) noexcept
    {
        const auto numSamples = output.getNumSamples();
        size_t channel = 0;

        // Two channels per pass: their states are independent, so their steps overlap.
        for (; channel + 1 < output.getNumChannels(); channel += 2)
        {
            const auto* in0 = input.getChannelPointer (channel);
            const auto* in1 = input.getChannelPointer (channel + 1);
            auto* out0 = output.getChannelPointer (channel);
            auto* out1 = output.getChannelPointer (channel + 1);
            auto state0 = states[channel], state1 = states[channel + 1];

            for (size_t i = 0; i < numSamples; ++i)
            {
                const auto x0 = in0[i], x1 = in1[i];
                out0[i] = step<rms> (state0, x0);
                out1[i] = step<rms> (state1, x1);
            }

            states[channel] = state0;
            states[channel + 1] = state1;
        }

        for (; channel < output.getNumChannels(); ++channel)
        {
            const auto* in = input.getChannelPointer (channel);
            auto* out = output.getChannelPointer (channel);
            auto state = states[channel];

            for (size_t i = 0; i < numSamples; ++i)
                out[i] = step<rms> (state, in[i]);

            states[channel] = state;
        }
    }

    float coefficientFor (float timeMs) const noexcept;

    std::vector<float> states;
    double sampleRate = 44100.0;
    double expFactor = -0.142;
    float attackTime = 1.0f;
    float releaseTime = 100.0f;
    float attackCoefficient = 0.0f;
    float releaseCoefficient = 0.0f;
    LevelCalculationType levelType = LevelCalculationType::peak;
};
