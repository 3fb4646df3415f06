// Many instances of the plug-in in one host process, processing at the same time on the
// host's worker threads, must not affect one another, nor must their creation and
// destruction on several threads at once.

#include "engine/TarnwickAudioProcessor.h"
#include "tests/engine/StageTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;
constexpr int numBlocks = 48;
constexpr int numInstances = 32;
constexpr int numThreads = 8;

/** A prepared instance with settings that run every stage of the chain. */
std::unique_ptr<TarnwickAudioProcessor> makeInstance()
{
    auto processor = std::make_unique<TarnwickAudioProcessor>();
    auto& parameters = processor->getValueTreeState();

    for (const auto& [id, value] : { std::pair { "grit", 0.8f },
                                     { "in_gain", 0.7f },
                                     { "lint", 0.3f },
                                     { "dry_wet", 0.6f },
                                     { "speaker", 1.0f },
                                     { "character", 0.9f } })
        parameters.getParameter (id)->setValueNotifyingHost (value);

    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** The same input for every instance: noise over a low tone, two channels. */
juce::AudioBuffer<float> makeInput()
{
    juce::Random random (7);
    juce::AudioBuffer<float> input (2, blockSize * numBlocks);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            input.setSample (channel, i,
                             0.3f * std::sin (0.01f * static_cast<float> (i)) + 0.2f * (random.nextFloat() - 0.5f));

    return input;
}

juce::AudioBuffer<float> processAll (TarnwickAudioProcessor& processor, const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, blockSize);
        processor.processBlock (block, midi);
    }

    return output;
}

} // namespace

TEST (ManyInstances, ThirtyTwoProcessingAtOnceOnEightThreadsMatchOneAloneBitForBit)
{
    const auto input = makeInput();
    const auto expected = processAll (*makeInstance(), input);

    std::vector<std::unique_ptr<TarnwickAudioProcessor>> instances;

    for (int i = 0; i < numInstances; ++i)
        instances.push_back (makeInstance());

    // Each thread plays its instances in turn, one block of each at a time, as a host's
    // worker threads share out a session's tracks.
    std::vector<juce::AudioBuffer<float>> outputs (numInstances, input);
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back (
            [&, t]
            {
                juce::MidiBuffer midi;

                for (int start = 0; start < input.getNumSamples(); start += blockSize)
                {
                    for (int i = t; i < numInstances; i += numThreads)
                    {
                        juce::AudioBuffer<float> block (outputs[(size_t) i].getArrayOfWritePointers(), 2, start,
                                                        blockSize);
                        instances[(size_t) i]->processBlock (block, midi);
                    }
                }
            });
    }

    for (auto& thread : threads)
        thread.join();

    for (int i = 0; i < numInstances; ++i)
        EXPECT_TRUE (bitIdentical (outputs[(size_t) i], expected)) << "instance " << i;
}

TEST (ManyInstances, CreatedPlayedAndDestroyedOnEightThreadsAtOnce)
{
    const auto input = makeInput();
    const auto expected = processAll (*makeInstance(), input);
    std::atomic<int> mismatches { 0 };
    std::vector<std::thread> threads;

    for (int t = 0; t < numThreads; ++t)
    {
        threads.emplace_back (
            [&]
            {
                for (int round = 0; round < numInstances / numThreads; ++round)
                {
                    auto instance = makeInstance();

                    if (! bitIdentical (processAll (*instance, input), expected))
                        ++mismatches;
                }
            });
    }

    for (auto& thread : threads)
        thread.join();

    EXPECT_EQ (mismatches.load(), 0);
}
