#include "engine/BandFilterBank.h"
#include "tests/engine/ReferenceFilterBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

namespace
{
/** A bank with the bands a test gives it; the real banks differ only in their bands. */
class TestBank : public BandFilterBank
{
public:
    explicit TestBank (std::initializer_list<BandParameters> bandList)
    {
        for (const auto& band : bandList)
            addBand (band);
    }
};

juce::dsp::ProcessSpec makeSpec (double sampleRate, int numChannels)
{
    return { sampleRate, 512, static_cast<juce::uint32> (numChannels) };
}

float b0Of (const BandParameters& band, double sampleRate)
{
    return ReferenceFilterBank::makeCoefficients (band, sampleRate)->coefficients[0];
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}

/** Runs silent blocks of blockSize samples through the bank, with one unit impulse on
    channel k at the stream's sample probes[k], and returns the output at each impulse.
    A bank whose only active band sees nothing but that impulse on a silent channel puts
    out the band's b0 there, so each probe reads b0 as it is at that exact sample.
    beforeBlock (n) runs before block n (counted from 0). */
std::vector<float> probeB0 (BandFilterBank& bank, int blockSize, const std::vector<int>& probes,
                            const std::function<void (int)>& beforeBlock = {})
{
    const auto numChannels = static_cast<int> (probes.size());
    const auto lastProbe = *std::max_element (probes.begin(), probes.end());
    std::vector<float> values (probes.size());
    juce::AudioBuffer<float> block (numChannels, blockSize);

    for (int n = 0; n * blockSize <= lastProbe; ++n)
    {
        if (beforeBlock)
            beforeBlock (n);

        block.clear();

        for (int ch = 0; ch < numChannels; ++ch)
            if (probes[static_cast<size_t> (ch)] / blockSize == n)
                block.setSample (ch, probes[static_cast<size_t> (ch)] % blockSize, 1.0f);

        bank.process (block);

        for (int ch = 0; ch < numChannels; ++ch)
            if (probes[static_cast<size_t> (ch)] / blockSize == n)
                values[static_cast<size_t> (ch)] = block.getSample (ch, probes[static_cast<size_t> (ch)] % blockSize);
    }

    return values;
}

const BandParameters flatPeak { BandType::peak, 1000.0, 1.0, 0.0 };
const BandParameters boostedPeak { BandType::peak, 1000.0, 1.0, 12.0 };
const BandParameters cutPeak { BandType::peak, 2500.0, 2.0, -9.0 };
} // namespace

//==============================================================================
// The bank must give exactly the samples of JUCE's filters run one sample at a time,
// also while coefficients glide, for any block length and channel count (the fast path
// puts channels in SIMD lanes, so 1, 2 and 5 channels cover a partial, a full and a
// second group of lanes).
class BandFilterBankFastPath : public ::testing::TestWithParam<int>
{
};

TEST_P (BandFilterBankFastPath, MatchesJuceFiltersSampleBySampleWhileGliding)
{
    const auto numChannels = GetParam();
    constexpr double sampleRate = 48000.0;
    const std::vector<BandParameters> initial {
        { BandType::highPass, 80.0, 0.707, 0.0 },   { BandType::lowShelf, 150.0, 1.0, 3.0 },
        { BandType::peak, 500.0, 0.9, 2.0 },        { BandType::peak, 1300.0, 2.3, -4.0 },
        { BandType::highShelf, 7000.0, 1.2, -6.0 }, { BandType::lowPass, 14000.0, 0.707, 0.0 },
    };

    TestBank bank { initial[0], initial[1], initial[2], initial[3], initial[4], initial[5] };
    bank.prepare (makeSpec (sampleRate, numChannels));
    ReferenceFilterBank reference (initial, sampleRate, numChannels);

    juce::Random random (1234);
    const std::array<int, 8> blockSizes { 64, 1, 7, 16, 100, 333, 512, 15 };
    const std::array<BandType, 5> types { BandType::lowPass, BandType::highPass, BandType::lowShelf,
                                          BandType::highShelf, BandType::peak };

    for (int n = 0; n < 240; ++n)
    {
        // Changes arrive far more often than a glide lasts, so most land mid-glide;
        // now and then the same band changes twice before a step.
        if (random.nextInt (3) == 0)
        {
            for (int change = 0; change < 1 + random.nextInt (2); ++change)
            {
                const auto bandIndex = static_cast<size_t> (random.nextInt (static_cast<int> (initial.size())));
                const BandParameters band { types[static_cast<size_t> (random.nextInt (5))],
                                            30.0 + 24000.0 * random.nextDouble(), 0.5 + 2.5 * random.nextDouble(),
                                            -30.0 + 45.0 * random.nextDouble() };
                bank.setBand (band, bandIndex);
                reference.setBand (band, bandIndex);
            }
        }

        juce::AudioBuffer<float> buffer (numChannels, blockSizes[static_cast<size_t> (n) % blockSizes.size()]);
        fillWithNoise (buffer, random);
        juce::AudioBuffer<float> expected (buffer);

        bank.process (buffer);
        reference.process (expected);

        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                    << "block " << n << ", channel " << ch << ", sample " << i; // exact, no tolerance
    }
}

INSTANTIATE_TEST_SUITE_P (Channels, BandFilterBankFastPath, ::testing::Values (1, 2, 5));

//==============================================================================
namespace
{
struct RampTimingCase
{
    int blockSize;
    int finalBlock;  // counted from 1
    int finalSample; // within that block
};

std::ostream& operator<< (std::ostream& os, const RampTimingCase& c) { return os << c.blockSize << "-sample blocks"; }
} // namespace

class BandFilterBankRampTiming : public ::testing::TestWithParam<RampTimingCase>
{
};

// Steps fall at samples 0, 16, 32, ... of every block, and the 128th step after setBand
// writes the target exactly: with 64-sample blocks (4 steps each) at sample 48 of the
// 32nd block; with 100-sample blocks (7 steps each) at sample 16 of the 19th.
TEST_P (BandFilterBankRampTiming, LandsOnTheTargetAtThe128thStep)
{
    const auto& c = GetParam();
    constexpr double sampleRate = 48000.0;

    TestBank bank { flatPeak };
    bank.prepare (makeSpec (sampleRate, 2));
    bank.setBand (boostedPeak, 0);

    const auto finalStep = (c.finalBlock - 1) * c.blockSize + c.finalSample;
    const auto values = probeB0 (bank, c.blockSize, { finalStep - 1, finalStep });

    const auto start = b0Of (flatPeak, sampleRate);
    const auto target = b0Of (boostedPeak, sampleRate);
    EXPECT_NE (values[0], target) << "the glide ended a step early";
    EXPECT_NEAR (values[0], start + (target - start) * 127.0f / 128.0f, 1.0e-5f) << "127 steps of 1/128";
    EXPECT_EQ (values[1], target) << "the 128th step must write the target exactly";
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, BandFilterBankRampTiming,
                          ::testing::Values (RampTimingCase { 64, 32, 48 }, RampTimingCase { 100, 19, 16 },
                                             RampTimingCase { 16, 128, 0 }, RampTimingCase { 512, 4, 496 }));

//==============================================================================
TEST (BandFilterBank, SetBandMidGlideRestartsTheCountFromTheReachedCoefficients)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 16; // one step per block, at its first sample
    TestBank bank { flatPeak };
    bank.prepare (makeSpec (sampleRate, 5));
    bank.setBand (boostedPeak, 0);

    // Step n happens at the start of block n - 1; the second change comes after 64 steps.
    const auto values =
        probeB0 (bank, blockSize, { 63 * blockSize, 64 * blockSize, 127 * blockSize, 190 * blockSize, 191 * blockSize },
                 [&] (int n)
                 {
                     if (n == 64)
                         bank.setBand (cutPeak, 0);
                 });

    const auto reached = values[0];
    const auto target = b0Of (cutPeak, sampleRate);
    EXPECT_NE (reached, b0Of (boostedPeak, sampleRate));
    EXPECT_FLOAT_EQ (values[1], reached + (target - reached) / 128.0f) << "first step from the reached value";
    EXPECT_NE (values[2], target) << "the first glide's count went on";
    EXPECT_NE (values[3], target) << "127 steps into the new glide";
    EXPECT_EQ (values[4], target) << "128 steps into the new glide";
}

//==============================================================================
namespace
{
struct PrepareCase
{
    const char* what;
    double secondRate;
    int secondChannels;
    bool rebuilds;
};

std::ostream& operator<< (std::ostream& os, const PrepareCase& c) { return os << c.what; }
} // namespace

class BandFilterBankPrepare : public ::testing::TestWithParam<PrepareCase>
{
};

// A prepare with the same rounded rate and channel count stops glides where they stand
// and keeps those coefficients; another rate or channel count rebuilds every filter at
// the bands' exact settings. Either way the filters' memories are cleared.
TEST_P (BandFilterBankPrepare, KeepsOrRebuildsAndClearsState)
{
    const auto& c = GetParam();
    constexpr double firstRate = 44100.0;
    constexpr int blockSize = 16;
    TestBank bank { flatPeak };
    bank.prepare (makeSpec (firstRate, 3));
    bank.setBand (boostedPeak, 0);

    // 40 steps with noise on channels 0 and 1, so their filters hold a state; channel 2
    // reads the coefficients reached at the 40th step.
    juce::Random random (7);
    float reached = 0.0f;
    for (int n = 0; n < 40; ++n)
    {
        juce::AudioBuffer<float> block (3, blockSize);
        fillWithNoise (block, random);
        block.clear (2, 0, blockSize);
        if (n == 39)
            block.setSample (2, 0, 1.0f);
        bank.process (block);
        reached = block.getSample (2, 0);
    }

    bank.prepare (makeSpec (c.secondRate, c.secondChannels));

    // Channel 0 at once (any state left over would add to b0); channel 1 much later,
    // when a glide still running would have finished; further channels are not read.
    std::vector<int> probes { 0, 3000 };
    probes.resize (static_cast<size_t> (c.secondChannels), 3000);
    const auto values = probeB0 (bank, blockSize, probes);

    const auto expected = c.rebuilds ? b0Of (boostedPeak, c.secondRate) : reached;
    EXPECT_EQ (values[0], expected) << c.what;
    EXPECT_EQ (values[1], expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P (Cases, BandFilterBankPrepare,
                          ::testing::Values (PrepareCase { "same rate", 44100.0, 3, false },
                                             PrepareCase { "rate with the same nearest integer", 44100.3, 3, false },
                                             PrepareCase { "new rate", 48000.0, 3, true },
                                             PrepareCase { "new channel count", 44100.0, 4, true }));

//==============================================================================
class BandFilterBankDisabled : public ::testing::TestWithParam<int>
{
};

// While disabled the bank leaves the block untouched, also with a glide pending, and
// the glide resumes with the steps it had left once the bank is enabled again: all 128
// for a band changed while disabled.
TEST_P (BandFilterBankDisabled, LeavesTheBlockAndResumesTheRemainingSteps)
{
    const auto stepsBeforeDisabling = GetParam();
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 16;
    constexpr int disabledBlocks = 50;
    TestBank bank { flatPeak };
    bank.prepare (makeSpec (sampleRate, 3));
    bank.setBand (boostedPeak, 0);

    juce::AudioBuffer<float> silence (3, blockSize);
    for (int n = 0; n < stepsBeforeDisabling; ++n)
    {
        silence.clear();
        bank.process (silence);
    }

    bank.setEnabled (false);
    juce::Random random (99);
    for (int n = 0; n < disabledBlocks; ++n)
    {
        juce::AudioBuffer<float> block (3, blockSize);
        fillWithNoise (block, random);
        const juce::AudioBuffer<float> input (block);
        bank.process (block);

        for (int ch = 0; ch < 3; ++ch)
            for (int i = 0; i < blockSize; ++i)
                ASSERT_EQ (block.getSample (ch, i), input.getSample (ch, i));
    }

    bank.setEnabled (true);
    const auto stepsLeft = 128 - stepsBeforeDisabling;
    const auto values = probeB0 (bank, blockSize, { 0, (stepsLeft - 2) * blockSize, (stepsLeft - 1) * blockSize });

    const auto target = b0Of (boostedPeak, sampleRate);
    EXPECT_NE (values[0], b0Of (flatPeak, sampleRate)) << "the first step after enabling moves b0";
    EXPECT_NE (values[1], target) << "one step left";
    EXPECT_EQ (values[2], target) << "last step";
}

INSTANTIATE_TEST_SUITE_P (StepsTakenBeforeDisabling, BandFilterBankDisabled, ::testing::Values (0, 28));

//==============================================================================
namespace
{
struct FrequencyLimitCase
{
    const char* what;
    BandParameters band;
    double sampleRate;
    double effectiveHz;
};

std::ostream& operator<< (std::ostream& os, const FrequencyLimitCase& c) { return os << c.what; }
} // namespace

class BandFilterBankFrequencyLimits : public ::testing::TestWithParam<FrequencyLimitCase>
{
};

// Bands stay at least 100 Hz below Nyquist (lint 0 on a 32 kHz stream puts the tone
// bank's low-pass pair at 15900 Hz) and shelves and peaks at 2 Hz or above.
TEST_P (BandFilterBankFrequencyLimits, BandRunsAtTheLimitedFrequency)
{
    const auto& c = GetParam();
    TestBank bank { c.band };
    bank.prepare (makeSpec (c.sampleRate, 1));

    auto limited = c.band;
    limited.frequencyHz = c.effectiveHz;
    juce::dsp::IIR::Filter<float> expected (ReferenceFilterBank::makeCoefficients (limited, c.sampleRate));

    juce::AudioBuffer<float> impulse (1, 256);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    bank.process (impulse);

    for (int i = 0; i < impulse.getNumSamples(); ++i)
        ASSERT_EQ (impulse.getSample (0, i), expected.processSample (i == 0 ? 1.0f : 0.0f))
            << c.what << ", sample " << i;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BandFilterBankFrequencyLimits,
    ::testing::Values (
        FrequencyLimitCase { "low-pass above Nyquist", { BandType::lowPass, 20000.0, 0.707, 0.0 }, 32000.0, 15900.0 },
        FrequencyLimitCase {
            "high-pass close to Nyquist", { BandType::highPass, 22000.0, 0.707, 0.0 }, 44100.0, 21950.0 },
        FrequencyLimitCase {
            "high shelf above Nyquist", { BandType::highShelf, 30000.0, 1.0, -6.0 }, 48000.0, 23900.0 },
        FrequencyLimitCase { "peak below 2 Hz", { BandType::peak, 0.5, 1.0, 6.0 }, 48000.0, 2.0 },
        FrequencyLimitCase { "low shelf below 2 Hz", { BandType::lowShelf, 1.0, 0.707, 6.0 }, 48000.0, 2.0 }));

//==============================================================================
// At -100 dB and below the gain factor is 0, floored to 1e-15 before its square root,
// so shelves and peaks keep finite coefficients and a finite output.
TEST (BandFilterBank, GainAtOrBelowTheFloorStaysFinite)
{
    constexpr double sampleRate = 48000.0;
    const auto minusInfinity = -std::numeric_limits<double>::infinity();

    for (const auto type : { BandType::lowShelf, BandType::highShelf, BandType::peak })
    {
        for (const auto gainDb : { -100.0, -160.0, minusInfinity })
        {
            const BandParameters band { type, 1000.0, 0.707, gainDb };
            TestBank bank { band };
            bank.prepare (makeSpec (sampleRate, 1));

            juce::AudioBuffer<float> buffer (1, 4096);
            juce::Random random (5);
            fillWithNoise (buffer, random);
            bank.process (buffer);

            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, i)))
                    << "type " << static_cast<int> (type) << ", " << gainDb << " dB, sample " << i;
        }
    }
}

//==============================================================================
TEST (BandFilterBank, StereoChannelsShareCoefficientsMidGlide)
{
    TestBank bank { flatPeak, { BandType::lowPass, 9000.0, 0.707, 0.0 } };
    bank.prepare (makeSpec (48000.0, 2));
    bank.setBand (boostedPeak, 0);
    bank.setBandFrequency (3000.0f, 1);

    juce::Random random (3);
    for (int n = 0; n < 20; ++n) // 140 steps of blocks of 100: through and past the glides
    {
        juce::AudioBuffer<float> block (2, 100);
        fillWithNoise (block, random);
        block.copyFrom (1, 0, block, 0, 0, 100);
        bank.process (block);

        for (int i = 0; i < 100; ++i)
            ASSERT_EQ (block.getSample (0, i), block.getSample (1, i)) << "block " << n << ", sample " << i;
    }
}

//==============================================================================
// The host's buffer has at least the prepared channels; if one ever has fewer, the bank
// filters those it has instead of writing past them, and ignores bands it does not have.
TEST (BandFilterBank, StaysWithinTheBufferAndItsBands)
{
    TestBank wide { cutPeak };
    TestBank narrow { cutPeak };
    wide.prepare (makeSpec (48000.0, 2));
    narrow.prepare (makeSpec (48000.0, 2));

    narrow.setBand (boostedPeak, 1);
    narrow.setBandGain (3.0f, 7);
    narrow.setBandFrequency (300.0f, 2);
    EXPECT_EQ (narrow.getBands().size(), 1u);
    EXPECT_EQ (narrow.getBands()[0].gainDb, cutPeak.gainDb);

    juce::AudioBuffer<float> stereo (2, 256);
    juce::Random random (8);
    fillWithNoise (stereo, random);
    juce::AudioBuffer<float> mono (1, 256);
    mono.copyFrom (0, 0, stereo, 0, 0, 256);

    wide.process (stereo);
    narrow.process (mono);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (mono.getSample (0, i), stereo.getSample (0, i)) << "sample " << i;
}

//==============================================================================
namespace
{
struct ResponseCase
{
    const char* what;
    BandParameters band;
    double probeHz;
    double expectedDb;
    double toleranceDb;
};

std::ostream& operator<< (std::ostream& os, const ResponseCase& c) { return os << c.what; }
} // namespace

class BandFilterBankResponse : public ::testing::TestWithParam<ResponseCase>
{
};

// The magnitude response, taken from the bank's impulse response, against what the band
// settings promise: a peak's gain at its centre, a shelf's plateau, the -3 dB point of
// the Butterworth low- and high-pass at their cut-off.
TEST_P (BandFilterBankResponse, MatchesTheBandSettings)
{
    const auto& c = GetParam();
    constexpr double sampleRate = 48000.0;
    constexpr int length = 48000;
    TestBank bank { c.band };
    bank.prepare (makeSpec (sampleRate, 1));

    juce::AudioBuffer<float> impulse (1, length);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    bank.process (impulse);

    std::complex<double> response;
    const auto omega = juce::MathConstants<double>::twoPi * c.probeHz / sampleRate;
    for (int n = 0; n < length; ++n)
        response += static_cast<double> (impulse.getSample (0, n)) * std::polar (1.0, -omega * n);

    EXPECT_NEAR (20.0 * std::log10 (std::abs (response)), c.expectedDb, c.toleranceDb) << c.what;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BandFilterBankResponse,
    ::testing::Values (
        ResponseCase { "peak boost at its centre", { BandType::peak, 1000.0, 1.0, 6.0 }, 1000.0, 6.0, 0.01 },
        ResponseCase { "peak cut at its centre", { BandType::peak, 6580.0, 2.75, -9.0 }, 6580.0, -9.0, 0.01 },
        ResponseCase { "peak far from its centre", { BandType::peak, 1000.0, 2.0, 6.0 }, 50.0, 0.0, 0.05 },
        ResponseCase { "low shelf plateau", { BandType::lowShelf, 200.0, 0.707, 6.0 }, 5.0, 6.0, 0.02 },
        ResponseCase { "high shelf plateau", { BandType::highShelf, 3000.0, 0.707, -8.0 }, 23500.0, -8.0, 0.05 },
        ResponseCase { "low-pass cut-off", { BandType::lowPass, 1000.0, 0.707, 0.0 }, 1000.0, -3.0103, 0.01 },
        ResponseCase { "high-pass cut-off", { BandType::highPass, 1000.0, 0.707, 0.0 }, 1000.0, -3.0103, 0.01 },
        ResponseCase { "low-pass pass band", { BandType::lowPass, 8000.0, 0.707, 0.0 }, 100.0, 0.0, 0.01 }));
