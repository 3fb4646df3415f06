#pragma once

#include "engine/TaBallisticsFilter.h"

#include <juce_dsp/juce_dsp.h>

#include <typeinfo>

/** Feed-forward compressor with a stereo-linked peak detector and a soft knee.

    Every channel's envelope is taken from its own signal; the loudest envelope at each
    sample sets one gain for all channels. computeGainDb turns that envelope into a gain
    change in dB and is the curve that subclasses replace (TaLimiter2's hard knee). The
    make-up gain follows the gain computer and ramps over 10 ms. */
class TaCompressor
{
public:
    TaCompressor();
    virtual ~TaCompressor() = default;

    /** Gain change in dB (0 or below for ratios of 1 or more) for a linear detector value. */
    virtual float computeGainDb (float detectorValue);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    void setThresholdDb (float newThresholdDb) noexcept { thresholdDb = newThresholdDb; }
    void setKneeDb (float newKneeDb) noexcept { kneeDb = newKneeDb; }
    void setRatio (float newRatio) noexcept { ratio = newRatio; }

    /** Times are one-pole time constants in ms: the envelope covers 1 - 1/e of a step in that time. */
    void setAttackMs (float newAttackMs) noexcept;
    void setReleaseMs (float newReleaseMs) noexcept;

    void setMakeupGainDb (float newGainDb) noexcept;

protected:
    /** Replaces each linked detector value by its linear gain factor. The block form keeps
        the per-sample virtual call out of the hot loop; a class with its own curve
        overrides it with applyGainCurve<ItsClass>. */
    virtual void computeGainFactors (float* levels, int numSamples) noexcept;

    /** Runs Curve::computeGainDb inlined over the block when this object is exactly a
        Curve, and calls computeGainDb virtually otherwise, so that a further subclass's
        curve is still honoured. Levels below the linear value of unityBelowDb are known to
        give no gain change and skip the logarithm; the margin keeps them clear of the
        rounding of 20 log10 so the result is exactly that of the curve. */
    template <typename Curve>
    void applyGainCurve (float* levels, int numSamples, float unityBelowDb) noexcept
    {
        if (typeid (*this) != typeid (Curve))
        {
            for (int i = 0; i < numSamples; ++i)
                levels[i] = toGainFactor (computeGainDb (levels[i]));
            return;
        }

        auto& curve = static_cast<Curve&> (*this);
        const float unityBelow = unityBoundFor (unityBelowDb);

        for (int i = 0; i < numSamples; ++i)
        {
            const float level = levels[i];
            levels[i] = level < unityBelow ? 1.0f : toGainFactor (curve.Curve::computeGainDb (level));
        }
    }

    /** 20 log10 of the detector value, floored at -100 dB (and -100 for anything not above 0). */
    static float levelDb (float detectorValue) noexcept { return juce::Decibels::gainToDecibels (detectorValue); }

    float getThresholdDb() const noexcept { return thresholdDb; }
    float getRatio() const noexcept { return ratio; }

private:
    /** 10^(dB/20), or 0 at -100 dB and below. */
    static float toGainFactor (float gainDb) noexcept { return juce::Decibels::decibelsToGain (gainDb); }
    static float unityBoundFor (float levelDb) noexcept;

    TaBallisticsFilter detector;
    juce::AudioBuffer<float> detectorBuffer;
    juce::dsp::Gain<float> makeupGain;
    float thresholdDb = 0.0f;
    float kneeDb = 0.0f;
    float ratio = 1.0f;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TaCompressor)
};
