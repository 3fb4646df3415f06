#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ChainTestRig.h"

#include <gtest/gtest.h>

#include <array>

// processBlock runs on the host's audio thread: it must not touch the heap, also not in
// the blocks in which "lint" and "character" move and the filter banks glide to new
// coefficients, nor when bypass, speaker mode or auto gain switch.

struct RealTimeCase
{
    const char* name;
    int numChannels;
    int maximumBlockSize;
    std::array<int, 3> blockSizes; // taken in turn
};

class ChainRealTime : public testing::TestWithParam<RealTimeCase>
{
};

TEST_P (ChainRealTime, ProcessBlockAllocatesNothingWhileEveryParameterMoves)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer run-time owns the allocation functions";

    const auto& param = GetParam();
    ChainTestRig rig (param.numChannels, param.maximumBlockSize);
    const auto signal = ChainTestRig::makeNoise (param.numChannels, param.maximumBlockSize * 4, 0.8f, 13);
    juce::AudioBuffer<float> block (param.numChannels, param.maximumBlockSize * 4);

    constexpr int numBlocks = 300;
    std::size_t allocations = 0;

    for (int index = 0; index < numBlocks; ++index)
    {
        // Every float parameter takes a new value in every block, each on its own course.
        const auto sweep = [index] (int period)
        { return static_cast<float> (index % period) / static_cast<float> (period - 1); };
        rig.set ("in_gain", sweep (17));
        rig.set ("grit", sweep (23));
        rig.set ("out_gain", 1.0f - sweep (19));
        rig.set ("lint", sweep (29));
        rig.set ("dry_wet", sweep (31));
        rig.set ("character", 1.0f - sweep (37));
        rig.set ("auto_gain", index % 7 < 4 ? 1.0f : 0.0f);
        rig.set ("speaker", index % 11 < 6 ? 1.0f : 0.0f);
        rig.set ("bypass", index % 13 == 12 ? 1.0f : 0.0f);

        const auto numSamples = param.blockSizes[static_cast<size_t> (index) % param.blockSizes.size()];
        block.setSize (param.numChannels, numSamples, false, false, true);
        for (int channel = 0; channel < param.numChannels; ++channel)
            block.copyFrom (channel, 0, signal, channel, (index * 97) % param.maximumBlockSize, numSamples);

        AllocationCounter counter;
        rig.process (block);
        allocations += counter.getCount();
    }

    EXPECT_EQ (allocations, 0u);
}

INSTANTIATE_TEST_SUITE_P (SignalChain, ChainRealTime,
                          testing::Values (RealTimeCase { "Mono", 1, 512, { 512, 64, 333 } },
                                           RealTimeCase { "Stereo", 2, 512, { 512, 1, 100 } },
                                           RealTimeCase { "StereoLargeBlocks", 2, 2048, { 2048, 480, 17 } },
                                           RealTimeCase { "StereoOverlongBlocks", 2, 256, { 256, 700, 33 } }),
                          [] (const testing::TestParamInfo<RealTimeCase>& testCase)
                          { return std::string (testCase.param.name); });
