#include "engine/SpeakerFilterBank.h"
#include "engine/ToneFilterBank.h"
#include "tests/engine/ChainTestRig.h"

#include <gtest/gtest.h>

#include <cstring>

// Stereo blocks take a faster path through the banks than mono ones. It must give the
// same numbers, bit for bit, as filtering each channel on its own, including while the
// coefficients glide and for blocks that end between two ramp steps.

template <typename Bank>
class BandFilterBankStereo : public testing::Test
{
};

using Banks = testing::Types<ToneFilterBank, SpeakerFilterBank>;
TYPED_TEST_SUITE (BandFilterBankStereo, Banks);

TYPED_TEST (BandFilterBankStereo, MatchesEachChannelFilteredAlone)
{
    constexpr int maximumBlockSize = 512;
    TypeParam stereo, left, right;
    stereo.prepare ({ 48000.0, maximumBlockSize, 2 });
    left.prepare ({ 48000.0, maximumBlockSize, 1 });
    right.prepare ({ 48000.0, maximumBlockSize, 1 });

    auto signal = ChainTestRig::makeNoise (2, 48000, 0.5f, 17);
    juce::AudioBuffer<float> alone (2, signal.getNumSamples());
    alone.makeCopyOf (signal);

    constexpr int blockSizes[] { 512, 100, 7, 333, 16, 1 };
    int start = 0;

    for (int index = 0; start < signal.getNumSamples(); ++index)
    {
        if (index % 5 == 0) // a new glide every few blocks, often before the last one ended
        {
            const auto value = static_cast<float> (index % 11) / 10.0f;
            for (auto* bank : { &stereo, &left, &right })
            {
                bank->setLint (value);
                bank->setCharacter (1.0f - value);
            }
        }

        const auto length = std::min (blockSizes[index % 6], signal.getNumSamples() - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), 2, start, length);
        juce::AudioBuffer<float> leftBlock (alone.getArrayOfWritePointers(), 1, start, length);
        juce::AudioBuffer<float> rightBlock (alone.getArrayOfWritePointers() + 1, 1, start, length);
        stereo.process (block);
        left.process (leftBlock);
        right.process (rightBlock);
        start += length;
    }

    for (int channel = 0; channel < 2; ++channel)
        EXPECT_EQ (std::memcmp (signal.getReadPointer (channel), alone.getReadPointer (channel),
                                sizeof (float) * static_cast<size_t> (signal.getNumSamples())),
                   0)
            << "channel " << channel;
}
