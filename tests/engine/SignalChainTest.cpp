#include "tests/engine/ChainTestRig.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

/** The RMS envelope the chain measures with: the times are one-pole time constants. */
struct ReferenceEnvelope
{
    ReferenceEnvelope (int numChannels, int blockSize, double attackMs, double releaseMs)
    {
        filter.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::RMS);
        filter.setAttackTime (static_cast<float> (attackMs * juce::MathConstants<double>::twoPi));
        filter.setReleaseTime (static_cast<float> (releaseMs * juce::MathConstants<double>::twoPi));
        filter.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), static_cast<juce::uint32> (numChannels) });
    }

    /** Runs the block through and returns each channel's value at its last sample. */
    std::vector<float> lastValues (juce::AudioBuffer<float>& block)
    {
        // Sample by sample: BallisticsFilter::process would zero small states after the block.
        std::vector<float> values;

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
        {
            float value = 0.0f;
            for (int i = 0; i < block.getNumSamples(); ++i)
                value = filter.processSample (channel, block.getSample (channel, i));
            values.push_back (value);
        }

        return values;
    }

    juce::dsp::BallisticsFilter<float> filter;
};

template <typename Case>
std::string caseName (const testing::TestParamInfo<Case>& testCase)
{
    return testCase.param.name;
}

float meanOf (const std::vector<float>& values)
{
    return values.size() > 1 ? (values[0] + values[1]) * 0.5f : values[0];
}

float sumOf (const std::vector<float>& values) { return values.size() > 1 ? values[0] + values[1] : values[0]; }

struct Levels
{
    float input, output, averaged;

    bool operator== (const Levels& other) const
    {
        return input == other.input && output == other.output && averaged == other.averaged;
    }
};

Levels levelsOf (const TarnwickAudioProcessor& processor)
{
    return { juce::Decibels::decibelsToGain (processor.getInputLevelDb()),
             juce::Decibels::decibelsToGain (processor.getOutputLevelDb()), processor.getAveragedLevel() };
}
} // namespace

//==============================================================================
// A bypassed block and an empty block leave no trace: the host's samples stay as they
// were, the levels keep their values and the next block comes out exactly as if the
// ignored block had never been passed in.

struct IgnoredBlockCase
{
    const char* name;
    bool bypassed;
    int numSamples;
};

class IgnoredBlock : public testing::TestWithParam<IgnoredBlockCase>
{
};

TEST_P (IgnoredBlock, LeavesSamplesLevelsAndChainStateUntouched)
{
    constexpr int blockSize = 256;
    ChainTestRig seesBlock (2, blockSize), neverSeesBlock (2, blockSize);

    auto warmUp = ChainTestRig::makeNoise (2, blockSize * 8, 0.5f, 1);
    auto warmUpCopy = warmUp;
    processInBlocks (seesBlock, warmUp, blockSize);
    processInBlocks (neverSeesBlock, warmUpCopy, blockSize);
    const auto levelsBefore = levelsOf (seesBlock.processor);

    if (GetParam().bypassed)
        seesBlock.set ("bypass", 1.0f);

    auto ignored = ChainTestRig::makeNoise (2, GetParam().numSamples, 0.5f, 2);
    const auto original = ignored;
    seesBlock.process (ignored);

    EXPECT_TRUE (bitIdentical (ignored, original));
    EXPECT_TRUE (levelsOf (seesBlock.processor) == levelsBefore);

    seesBlock.set ("bypass", 0.0f);
    auto next = ChainTestRig::makeNoise (2, blockSize, 0.5f, 3);
    auto nextCopy = next;
    seesBlock.process (next);
    neverSeesBlock.process (nextCopy);

    EXPECT_TRUE (bitIdentical (next, nextCopy));
    EXPECT_TRUE (levelsOf (seesBlock.processor) == levelsOf (neverSeesBlock.processor));
}

INSTANTIATE_TEST_SUITE_P (SignalChain, IgnoredBlock,
                          testing::Values (IgnoredBlockCase { "Bypassed", true, 256 },
                                           IgnoredBlockCase { "Empty", false, 0 }),
                          caseName<IgnoredBlockCase>);

//==============================================================================

TEST (SignalChain, AutoGainOffFeedsHostBlockOnWhileAveragedLevelFollowsTheStage)
{
    constexpr int blockSize = 480;
    ChainTestRig on (2, blockSize), off (2, blockSize);
    off.set ("auto_gain", 0.0f);
    ReferenceEnvelope hostBlockEnvelope (2, blockSize, 300.0, 600.0);

    // Loud enough (peak envelope near -1 dB) for the automatic gain to pull the level down
    // at each of its six updates in 1.5 s.
    const auto signal = ChainTestRig::makeNoise (2, 72000, 0.9f, 7);

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> blockOn (2, blockSize), blockOff (2, blockSize);
        for (int channel = 0; channel < 2; ++channel)
        {
            blockOn.copyFrom (channel, 0, signal, channel, start, blockSize);
            blockOff.copyFrom (channel, 0, signal, channel, start, blockSize);
        }

        const auto expectedInputLevel = meanOf (hostBlockEnvelope.lastValues (blockOff));
        on.process (blockOn);
        off.process (blockOff);

        // In gain is at 0 dB, so the input envelope measures exactly what the host passed in.
        ASSERT_FLOAT_EQ (off.processor.getInputLevelDb(), juce::Decibels::gainToDecibels (expectedInputLevel));
        ASSERT_EQ (off.processor.getAveragedLevel(), on.processor.getAveragedLevel());
    }

    // The stage really did act: with auto gain on the input level has come down by dBs.
    EXPECT_LT (on.processor.getInputLevelDb(), off.processor.getInputLevelDb() - 3.0f);
}

//==============================================================================
// At "Grit Blend" 0 the three blended sections pass their dry input, so with auto gain
// off and both gains at 0 dB the output is exactly the tone bank (and the speaker bank
// when on) applied to the input. The reference banks get the lint and character calls
// that the chain must make in its first block: none for a value equal to the start value 0.

struct DryPathCase
{
    const char* name;
    bool speaker;
    float lint;
    float character;
    bool lintApplied;
    bool characterApplied;
};

class DryPath : public testing::TestWithParam<DryPathCase>
{
};

TEST_P (DryPath, IsToneAndSpeakerBanksOnly)
{
    constexpr int blockSize = 256;
    constexpr int numChannels = 2;
    const auto& param = GetParam();

    ChainTestRig rig (numChannels, blockSize);
    rig.set ("dry_wet", 0.0f);
    rig.set ("auto_gain", 0.0f);
    rig.set ("speaker", param.speaker ? 1.0f : 0.0f);
    rig.set ("lint", param.lint);
    rig.set ("character", param.character);

    ToneFilterBank tone;
    SpeakerFilterBank speaker;
    const juce::dsp::ProcessSpec spec { sampleRate, blockSize, numChannels };
    tone.prepare (spec);
    speaker.prepare (spec);
    speaker.setEnabled (param.speaker);

    // The values as the parameters hold them, snapped to their 0.01 steps.
    const auto lint = rig.processor.getValueTreeState().getRawParameterValue ("lint")->load();
    const auto character = rig.processor.getValueTreeState().getRawParameterValue ("character")->load();

    if (param.lintApplied)
    {
        tone.setLint (lint);
        speaker.setLint (lint);
    }

    if (param.characterApplied)
    {
        tone.setCharacter (character);
        speaker.setCharacter (character);
    }

    // Silence while the mixers' 50 ms volume smoothing and the banks' glides run out.
    constexpr int settlingBlocks = 12;
    rig.processSilence (settlingBlocks, blockSize);
    auto silence = constantSignal (numChannels, settlingBlocks * blockSize, 0.0f);
    processInBlocks (tone, silence, blockSize);
    processInBlocks (speaker, silence, blockSize);

    auto output = ChainTestRig::makeNoise (numChannels, blockSize * 16, 0.5f, 11);
    auto expected = output;
    processInBlocks (rig, output, blockSize);

    processInBlocks (tone, expected, blockSize);
    processInBlocks (speaker, expected, blockSize);

    EXPECT_TRUE (bitIdentical (output, expected));
}

INSTANTIATE_TEST_SUITE_P (
    SignalChain, DryPath,
    testing::Values (DryPathCase { "DefaultsSpeakerOff", false, 0.5f, 0.5f, true, true },
                     DryPathCase { "DefaultsSpeakerOn", true, 0.5f, 0.5f, true, true },
                     DryPathCase { "LintAtStartValueKeepsBuiltBands", true, 0.0f, 0.7f, false, true },
                     DryPathCase { "CharacterAtStartValueKeepsBuiltBands", true, 0.3f, 0.0f, true, false }),
    caseName<DryPathCase>);

//==============================================================================
// With "Grit Blend" 1 every section is wet. The stages are set up here by hand with the
// chain's settings (construction values first, so the first block's ramps start where
// the chain's do), fed the per-block values of controls held away from their defaults,
// and run in the chain's order; processBlock must give exactly their output. This is
// where a wrong compressor or limiter setting, a swapped time, a section run out of
// order or outside its blend would show: the signal is loud enough for the automatic
// gain to update, the compressor to work and the limiter to catch the make-up.
// At a "Grit Blend" between 0 and 1 each section's output is (1 - p) dry + p wet, JUCE's
// linear rule: 0.3 tells it from the other rules and from a proportion of 1 - p, and the
// run is long enough for the mixers' 50 ms volume glide to settle.

TEST (SignalChain, WetPathIsTheStagesInOrderWithTheirSettings)
{
    constexpr int blockSize = 256;
    constexpr int numChannels = 2;
    constexpr int numBlocks = 60; // 15360 samples: past the automatic gain's first update

    struct Case
    {
        float grit, dryWet;
    };
    // Grit above 0.5 leaves the limiter's make-up at 0 dB, below it the make-up compensates.
    constexpr std::array<Case, 3> cases { { { 0.2f, 1.0f }, { 0.8f, 1.0f }, { 0.8f, 0.3f } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "grit " << c.grit << ", grit blend " << c.dryWet);
        ChainTestRig rig (numChannels, blockSize);
        rig.set ("in_gain", 0.6f);
        rig.set ("grit", c.grit);
        rig.set ("dry_wet", c.dryWet);
        rig.set ("lint", 0.3f);
        rig.set ("out_gain", 0.4f);
        rig.set ("character", 0.65f);
        rig.set ("speaker", 1.0f);
        const auto raw = [&] (const char* id)
        { return rig.processor.getValueTreeState().getRawParameterValue (id)->load(); };

        AutoGain autoGain;
        autoGain.setTargetDb (-15.0f);
        TaCompressor compressor;
        compressor.setRatio (4.5f);
        compressor.setThresholdDb (-23.0f);
        compressor.setAttackMs (117.2f);
        compressor.setReleaseMs (22.9f);
        compressor.setKneeDb (15.0f);
        compressor.setMakeupGainDb (0.22222137f);
        TaLimiter2 limiter;
        limiter.setThresholdDb (-15.0f);
        limiter.setMakeupGainDb (-6.0f);
        limiter.setReleaseMs (15.0f);
        Saturator inputSaturator, outputSaturator;
        ToneFilterBank tone;
        SpeakerFilterBank speaker;
        juce::dsp::Gain<float> inputGain, outputGain;
        juce::dsp::DryWetMixer<float> inputMix, dynamicsMix, outputMix;

        const juce::dsp::ProcessSpec spec { sampleRate, blockSize, numChannels };
        tone.prepare (spec);
        inputSaturator.prepare (spec);
        autoGain.prepare (spec);
        compressor.prepare (spec);
        limiter.prepare (spec);
        speaker.prepare (spec);
        outputSaturator.prepare (spec);

        for (auto* gain : { &inputGain, &outputGain })
        {
            gain->setGainLinear (1.0f);
            gain->setRampDurationSeconds (0.25);
            gain->prepare (spec);
        }

        for (auto* mix : { &inputMix, &dynamicsMix, &outputMix })
        {
            mix->setMixingRule (juce::dsp::DryWetMixingRule::linear);
            mix->prepare (spec);
            mix->setWetMixProportion (raw ("dry_wet"));
        }

        ValueMapping gritMapping, gainMapping;
        gritMapping.setStart (0.0f, -30.0f);
        gritMapping.setEnd (1.0f, 30.0f);
        gainMapping.setStart (0.0f, -35.0f);
        gainMapping.setEnd (1.0f, 35.0f);
        const auto gritDb = gritMapping.map (raw ("grit"));

        inputGain.setGainDecibels (gainMapping.map (raw ("in_gain")));
        inputSaturator.setPreGainDb (gritDb - 10.0f);
        inputSaturator.setPostGainDb (-gritDb + 10.0f);
        compressor.setMakeupGainDb (gritDb + 0.22222137f);
        limiter.setMakeupGainDb (gritDb >= 0.0f ? 0.0f : -gritDb);
        outputSaturator.setPreGainDb (gritDb - 5.0f);
        outputSaturator.setPostGainDb (-gritDb + 5.0f);
        outputGain.setGainDecibels (gainMapping.map (raw ("out_gain")));
        speaker.setEnabled (true);
        tone.setLint (raw ("lint"));
        speaker.setLint (raw ("lint"));
        tone.setCharacter (raw ("character"));
        speaker.setCharacter (raw ("character"));

        auto output = ChainTestRig::makeNoise (numChannels, blockSize * numBlocks, 0.5f, 17);
        auto expected = output;
        processInBlocks (rig, output, blockSize);

        for (int start = 0; start < expected.getNumSamples(); start += blockSize)
        {
            juce::AudioBuffer<float> buffer (expected.getArrayOfWritePointers(), numChannels, start, blockSize);
            juce::dsp::AudioBlock<float> block (buffer);
            const juce::dsp::ProcessContextReplacing<float> context (block);

            autoGain.process (buffer);
            inputGain.process (context);

            inputMix.pushDrySamples (block);
            inputSaturator.process (buffer);
            inputMix.mixWetSamples (block);

            tone.process (buffer);

            dynamicsMix.pushDrySamples (block);
            compressor.process (buffer);
            limiter.process (buffer);
            dynamicsMix.mixWetSamples (block);

            outputMix.pushDrySamples (block);
            outputSaturator.process (buffer);
            outputMix.mixWetSamples (block);

            speaker.process (buffer);
            outputGain.process (context);
        }

        EXPECT_TRUE (bitIdentical (output, expected));
    }
}

//==============================================================================

TEST (SignalChain, GritGivesTheStageGainsOfTheTable)
{
    struct Row
    {
        float grit, gritDb, compensationDb, inPre, inPost, compressorMakeup, limiterMakeup, outPre, outPost;
    };

    constexpr std::array<Row, 3> table { {
        { 0.0f, -30.0f, 30.0f, -40.0f, 40.0f, -29.777779f, 30.0f, -35.0f, 35.0f },
        { 0.5f, 0.0f, 0.0f, -10.0f, 10.0f, 0.22222137f, 0.0f, -5.0f, 5.0f },
        { 1.0f, 30.0f, -30.0f, 20.0f, -20.0f, 30.222221f, 0.0f, 25.0f, -25.0f },
    } };

    constexpr float toleranceDb = 1.0e-5f;
    TarnwickAudioProcessor processor;

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << "grit " << row.grit);
        const auto gains = processor.getGritStageGains (row.grit);
        EXPECT_NEAR (gains.gritDb, row.gritDb, toleranceDb);
        EXPECT_NEAR (gains.compensationDb, row.compensationDb, toleranceDb);
        EXPECT_NEAR (gains.inputSaturatorPreDb, row.inPre, toleranceDb);
        EXPECT_NEAR (gains.inputSaturatorPostDb, row.inPost, toleranceDb);
        EXPECT_NEAR (gains.compressorMakeupDb, row.compressorMakeup, toleranceDb);
        EXPECT_NEAR (gains.limiterMakeupDb, row.limiterMakeup, toleranceDb);
        EXPECT_NEAR (gains.outputSaturatorPreDb, row.outPre, toleranceDb);
        EXPECT_NEAR (gains.outputSaturatorPostDb, row.outPost, toleranceDb);
    }
}

//==============================================================================
// "in_gain" and "out_gain" map 0, 0.5 and 1 to -35, 0 and +35 dB. Measured as the ratio
// of the input (output) level to that of a processor left at 0 dB, after the gain's
// 0.25 s ramp has run out in silence: both then see the same signal, scaled by the gain.

TEST (SignalChain, InAndOutGainMapTheirRangeToPlusMinus35Db)
{
    struct Row
    {
        const char* parameter;
        float value;
        float expectedDb;
    };

    constexpr std::array<Row, 6> table { {
        { "in_gain", 0.0f, -35.0f },
        { "in_gain", 0.5f, 0.0f },
        { "in_gain", 1.0f, 35.0f },
        { "out_gain", 0.0f, -35.0f },
        { "out_gain", 0.5f, 0.0f },
        { "out_gain", 1.0f, 35.0f },
    } };

    constexpr int blockSize = 480;
    constexpr float toleranceDb = 1.0e-3f;

    for (const auto& row : table)
    {
        SCOPED_TRACE (testing::Message() << row.parameter << " " << row.value);
        ChainTestRig rig (2, blockSize), reference (2, blockSize);
        rig.set (row.parameter, row.value);
        rig.processSilence (30, blockSize);
        reference.processSilence (30, blockSize);

        auto signal = ChainTestRig::makeNoise (2, blockSize * 10, 0.1f, 5);
        auto referenceSignal = signal;
        processInBlocks (rig, signal, blockSize);
        processInBlocks (reference, referenceSignal, blockSize);

        const auto isInput = juce::String (row.parameter) == "in_gain";
        const auto levelDb = isInput ? rig.processor.getInputLevelDb() : rig.processor.getOutputLevelDb();
        const auto referenceDb =
            isInput ? reference.processor.getInputLevelDb() : reference.processor.getOutputLevelDb();
        EXPECT_NEAR (levelDb - referenceDb, row.expectedDb, toleranceDb);
    }
}

//==============================================================================
// At 48 kHz the input envelope's attack coefficient is exp(-1/14400) and its release
// exp(-1/28800); the auto-gain envelope uses exp(-1/14400) both ways. A DC step of 0.5
// charges an RMS envelope to 0.5 * sqrt(1 - a^n) after n samples, and silence then
// lets it fall by r^(n/2), so both coefficients can be read back from the levels.

TEST (SignalChain, EnvelopeCoefficientsAt48kHzAreOnePoleTimeConstants)
{
    constexpr int blockSize = 4800;
    constexpr double amplitude = 0.5;
    ChainTestRig rig (1, blockSize);
    rig.set ("auto_gain", 0.0f);

    auto step = constantSignal (1, blockSize, static_cast<float> (amplitude));
    rig.process (step);
    const double inputCharged = juce::Decibels::decibelsToGain (static_cast<double> (rig.processor.getInputLevelDb()));
    const double autoGainCharged = rig.processor.getAveragedLevel();

    rig.processSilence (1, blockSize);
    const double inputFallen = juce::Decibels::decibelsToGain (static_cast<double> (rig.processor.getInputLevelDb()));
    const double autoGainFallen = rig.processor.getAveragedLevel();

    const auto attackFrom = [&] (double level)
    { return std::pow (1.0 - std::pow (level / amplitude, 2.0), 1.0 / blockSize); };
    const auto releaseFrom = [&] (double charged, double fallen)
    { return std::pow (fallen / charged, 2.0 / blockSize); };

    constexpr double tolerance = 2.0e-7;
    EXPECT_NEAR (attackFrom (inputCharged), std::exp (-1.0 / 14400.0), tolerance);
    EXPECT_NEAR (releaseFrom (inputCharged, inputFallen), std::exp (-1.0 / 28800.0), tolerance);
    EXPECT_NEAR (attackFrom (autoGainCharged), std::exp (-1.0 / 14400.0), tolerance);
    EXPECT_NEAR (releaseFrom (autoGainCharged, autoGainFallen), std::exp (-1.0 / 14400.0), tolerance);
}

// An RMS envelope's state is the squared level: a -70 dB input holds it near 1e-7, and
// the end of a first 64-sample block finds it near 4e-10. Were small states zeroed
// after each block, as juce::dsp::BallisticsFilter::process does (JUCE 7 and 8 alike),
// the meter would read -100 dB for ever; at -60 dB it would read about -83.5 dB.

TEST (SignalChain, QuietInputInShortBlocksIsMeasuredNotTakenForSilence)
{
    constexpr int blockSize = 64;
    constexpr float levelDb = -70.0f;
    constexpr float toleranceDb = 0.01f;
    ChainTestRig rig (1, blockSize);
    rig.set ("auto_gain", 0.0f);

    // Three seconds of DC: ten time constants of the 300 ms attack.
    auto quiet = constantSignal (1, 3 * 48000, juce::Decibels::decibelsToGain (levelDb));
    processInBlocks (rig, quiet, blockSize);

    EXPECT_NEAR (rig.processor.getInputLevelDb(), levelDb, toleranceDb);
}

TEST (SignalChain, LevelAccessorsGiveDecibelsFlooredAtMinus100)
{
    struct Case
    {
        float dc;
        float expectedDb;
    };

    // 1e-6 is -120 dB, below the floor; silence has no logarithm at all.
    constexpr std::array<Case, 4> cases {
        { { 1.0f, 0.0f }, { 0.5f, -6.0206f }, { 1.0e-6f, -100.0f }, { 0.0f, -100.0f } }
    };
    constexpr int blockSize = 480;
    // A float one-pole smoother with a coefficient this close to 1 stops short of its
    // target by a few parts in 10^4 once its steps fall below half an ulp: about 0.002 dB.
    constexpr float toleranceDb = 0.01f;

    for (const auto& c : cases)
    {
        ChainTestRig rig (1, blockSize);
        rig.set ("auto_gain", 0.0f);

        // Five seconds: the 300 ms envelope has settled to within float precision.
        auto dc = constantSignal (1, 5 * 48000, c.dc);
        processInBlocks (rig, dc, blockSize);

        EXPECT_NEAR (rig.processor.getInputLevelDb(), c.expectedDb, toleranceDb) << "DC " << c.dc;
    }
}

//==============================================================================
// Published levels: the block-end envelope values, in stereo the mean of the two
// channels for input and output and their sum for the averaged level. The signal stays
// under the automatic gain's -30 dB gate, so its output is its input.

struct PublishingCase
{
    const char* name;
    int numChannels;
    bool identicalChannels;
};

class LevelPublishing : public testing::TestWithParam<PublishingCase>
{
};

TEST_P (LevelPublishing, GivesBlockEndEnvelopesMeanForInOutSumForAveraged)
{
    constexpr int blockSize = 480;
    const auto numChannels = GetParam().numChannels;
    ChainTestRig rig (numChannels, blockSize);
    ReferenceEnvelope input (numChannels, blockSize, 300.0, 600.0), output (numChannels, blockSize, 300.0, 600.0),
        autoGainOutput (numChannels, blockSize, 300.0, 300.0);

    auto signal = ChainTestRig::makeNoise (numChannels, blockSize * 10, 0.02f, 3);
    if (GetParam().identicalChannels)
        signal.copyFrom (1, 0, signal, 0, 0, signal.getNumSamples());

    for (int start = 0; start < signal.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), numChannels, start, blockSize);
        const auto inputValues = input.lastValues (block);
        const auto autoGainValues = autoGainOutput.lastValues (block);
        rig.process (block);
        const auto outputValues = output.lastValues (block);

        EXPECT_FLOAT_EQ (rig.processor.getInputLevelDb(), juce::Decibels::gainToDecibels (meanOf (inputValues)));
        EXPECT_FLOAT_EQ (rig.processor.getOutputLevelDb(), juce::Decibels::gainToDecibels (meanOf (outputValues)));
        EXPECT_FLOAT_EQ (rig.processor.getAveragedLevel(), sumOf (autoGainValues));

        if (GetParam().identicalChannels)
        {
            EXPECT_FLOAT_EQ (rig.processor.getAveragedLevel(), 2.0f * autoGainValues[0]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (SignalChain, LevelPublishing,
                          testing::Values (PublishingCase { "Mono", 1, false }, PublishingCase { "Stereo", 2, false },
                                           PublishingCase { "StereoIdenticalChannels", 2, true }),
                          caseName<PublishingCase>);

//==============================================================================

TEST (SignalChain, PrepareToPlayRestartsAveragingButKeepsLevelsAndAppliedValues)
{
    constexpr int blockSize = 480;
    ChainTestRig rig (2, blockSize);
    auto signal = ChainTestRig::makeNoise (2, blockSize * 4, 0.5f, 9);
    processInBlocks (rig, signal, blockSize);
    const auto inputLevelDb = rig.processor.getInputLevelDb();
    ASSERT_GT (rig.processor.getAveragedLevel(), 0.0f);

    rig.processor.prepareToPlay (sampleRate, blockSize);

    EXPECT_EQ (rig.processor.getAveragedLevel(), 0.0f);
    EXPECT_EQ (rig.processor.getInputLevelDb(), inputLevelDb);
    EXPECT_EQ (rig.processor.getAppliedLint(), 0.5f);
    EXPECT_EQ (rig.processor.getAppliedCharacter(), 0.5f);
}

//==============================================================================
// "lint" and "character" reach the banks when they differ from the last applied value by
// more than JUCE's float tolerance: the first block applies the defaults (0.5, start
// value 0); a one-float step is within tolerance; a second step in the same direction
// takes the total change past it and is applied.

TEST (SignalChain, LintAndCharacterApplyOnlyChangesBeyondOneFloatStep)
{
    ChainTestRig rig (2, 64);
    const auto& processor = rig.processor;
    ASSERT_EQ (processor.getAppliedLint(), 0.0f);
    ASSERT_EQ (processor.getAppliedCharacter(), 0.0f);

    rig.processSilence (1, 64);
    ASSERT_EQ (processor.getAppliedLint(), 0.5f);
    ASSERT_EQ (processor.getAppliedCharacter(), 0.5f);

    const auto oneStep = std::nextafter (0.5f, 1.0f);
    const auto twoSteps = std::nextafter (oneStep, 1.0f);

    rig.setRaw ("lint", oneStep);
    rig.setRaw ("character", oneStep);
    rig.processSilence (1, 64);
    EXPECT_EQ (processor.getAppliedLint(), 0.5f);
    EXPECT_EQ (processor.getAppliedCharacter(), 0.5f);

    rig.setRaw ("lint", twoSteps);
    rig.setRaw ("character", twoSteps);
    rig.processSilence (1, 64);
    EXPECT_EQ (processor.getAppliedLint(), twoSteps);
    EXPECT_EQ (processor.getAppliedCharacter(), twoSteps);
}

//==============================================================================
// Hosts that break their promises: a block longer than prepared runs in prepared-size
// pieces instead of overrunning the chain's buffers; one with more channels than
// prepared, one before any prepareToPlay, or any block after a prepareToPlay that
// promised no samples at all (there is no piece size to split it into) passes through
// untouched.

TEST (SignalChain, OverlongBlockIsProcessedAsPreparedSizePieces)
{
    constexpr int preparedSize = 256;
    ChainTestRig oneBlock (2, preparedSize), pieces (2, preparedSize);

    auto whole = ChainTestRig::makeNoise (2, 700, 0.5f, 21);
    auto inPieces = whole;
    oneBlock.process (whole);
    processInBlocks (pieces, inPieces, preparedSize);

    EXPECT_TRUE (bitIdentical (whole, inPieces));
    EXPECT_TRUE (levelsOf (oneBlock.processor) == levelsOf (pieces.processor));
}

TEST (SignalChain, BlockTheChainWasNotPreparedForPassesUntouched)
{
    TarnwickAudioProcessor neverPrepared;
    ChainTestRig mono (1, 256);
    ChainTestRig noSamplesPromised (2, 0);

    for (auto* processor : { &neverPrepared, &mono.processor, &noSamplesPromised.processor })
    {
        auto block = ChainTestRig::makeNoise (2, 256, 0.5f, 4);
        const auto original = block;
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);

        EXPECT_TRUE (bitIdentical (block, original));
        EXPECT_EQ (processor->getInputLevelDb(), -100.0f);
    }
}
