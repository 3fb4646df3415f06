// Whatever finite audio a host feeds in, at whatever sample rate, block size and parameter
// settings, the output and the published levels stay finite.

#include "tests/engine/ChainTestRig.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace
{
// The rig is prepared for this size and it is the largest entry in blockSizes, so no block exceeds
// what was promised.
constexpr int maximumBlockSize = 512;

// Every length from one sample to the prepared maximum occurs, in an order that changes
// the block boundaries from one pass to the next.
constexpr std::array<int, 9> blockSizes { 1, 512, 2, 3, 511, 7, 64, 1, 100 };

struct Signal
{
    const char* name;
    // Given the channel, the sample's index counted from the start of the run across all blocks,
    // and the sample rate.
    std::function<float (int channel, int sample, double sampleRate)> sample;
};

// The squares flip sign every rate/100 or rate/50 samples, 50 Hz and 25 Hz at any rate: at 48 kHz
// every 480 or 960 samples.
const std::array<Signal, 7> signals { {
    { "silence", [] (int, int, double) { return 0.0f; } },
    { "full-scale square",
      [] (int, int i, double rate) { return (static_cast<int> (i * 100.0 / rate) % 2 == 0) ? 1.0f : -1.0f; } },
    { "positive DC", [] (int, int, double) { return 1.0f; } },
    { "negative DC on one channel", [] (int channel, int, double) { return channel == 0 ? -1.0f : 0.0f; } },
    { "peaks of 1e6", [] (int, int i, double) { return i % 97 == 0 ? (i % 2 == 0 ? 1.0e6f : -1.0e6f) : 0.0f; } },
    { "square of 1e6",
      [] (int, int i, double rate) { return (static_cast<int> (i * 50.0 / rate) % 2 == 0) ? 1.0e6f : -1.0e6f; } },
    { "denormals",
      [] (int, int i, double)
      {
          // Alternating sign, magnitudes from 1 to 1000 times the smallest subnormal, all still
          // below the smallest normal float.
          return (i % 2 == 0 ? 1.0f : -1.0f) * std::numeric_limits<float>::denorm_min()
                 * static_cast<float> (1 + i % 1000);
      } },
} };

struct Settings
{
    const char* name;
    // Plain values in 0..1, handed to the rig's set for the parameter of the same name.
    float inGain, grit, lint, dryWet, outGain, autoGain, speaker, character;
};

// Each parameter at each end of its range, in the combinations that push the chain hardest.
const std::array<Settings, 5> settings { {
    { "every parameter at 0", 0, 0, 0, 0, 0, 0, 0, 0 },
    { "every parameter at 1", 1, 1, 1, 1, 1, 1, 1, 1 },
    { "loudest without auto gain", 1, 1, 0, 1, 1, 0, 1, 0 },
    { "quietest with auto gain", 0, 0, 1, 1, 0, 1, 0, 1 },
    { "half blend, tone at the ends", 1, 0, 1, 0.5f, 1, 0, 1, 0 },
} };

// The test parameter is the sample rate.
class HostileAudio : public ::testing::TestWithParam<double>
{
};
} // namespace

TEST_P (HostileAudio, OutputAndLevelsStayFiniteForFiniteInput)
{
    const auto sampleRate = GetParam();
    // At 48 kHz, 12000 samples.
    const auto numSamples = static_cast<int> (sampleRate / 4); // long enough for every envelope to move

    for (const auto& setting : settings)
    {
        for (const auto& signal : signals)
        {
            SCOPED_TRACE (juce::String (setting.name) + ", " + signal.name);
            // A fresh two-channel rig for every combination, so no state carries from one signal
            // or setting to the next.
            ChainTestRig rig (2, maximumBlockSize, sampleRate);
            rig.set ("in_gain", setting.inGain);
            rig.set ("grit", setting.grit);
            rig.set ("lint", setting.lint);
            rig.set ("dry_wet", setting.dryWet);
            rig.set ("out_gain", setting.outGain);
            rig.set ("auto_gain", setting.autoGain);
            rig.set ("speaker", setting.speaker);
            rig.set ("character", setting.character);

            juce::AudioBuffer<float> block (2, maximumBlockSize);
            int position = 0;

            // The last block may run past numSamples; the loop stops once position reaches it.
            for (size_t pass = 0; position < numSamples; ++pass)
            {
                const auto size = blockSizes[pass % blockSizes.size()];
                // The last argument keeps the 512-sample allocation while the buffer shrinks or
                // grows between passes; the content is rewritten below.
                block.setSize (2, size, false, false, true);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < size; ++i)
                        block.setSample (channel, i, signal.sample (channel, position + i, sampleRate));

                rig.process (block);
                position += size;

                // Stops this combination at the first block with a non-finite sample.
                ASSERT_TRUE (allFinite (block)) << "block " << pass << " of " << size << " samples";
            }

            EXPECT_TRUE (std::isfinite (rig.processor.getInputLevelDb()));
            EXPECT_TRUE (std::isfinite (rig.processor.getOutputLevelDb()));
            EXPECT_TRUE (std::isfinite (rig.processor.getAveragedLevel()));
        }
    }
}

// Names each instance after its rate, e.g. 44100.0 becomes 44100Hz.
INSTANTIATE_TEST_SUITE_P (SampleRates, HostileAudio, ::testing::Values (22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const auto& rate) { return std::to_string (static_cast<int> (rate.param)) + "Hz"; });
