// Cost of the whole processBlock: stereo, 48 kHz, 512-sample blocks, with speaker mode
// on and off, and with "lint" and "character" still or moving every block (each move
// makes both filter banks compute new coefficients).
//
// Reported per run: ns_per_frame (time per stereo sample frame) and realtime_factor
// (seconds of audio processed per second of one core).

#include "engine/TarnwickAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

void fillWithProgramme (juce::AudioBuffer<float>& buffer)
{
    // Two detuned partials and a little noise at about -12 dBFS: enough level to drive
    // the saturators, the compressor and the limiter, as music would.
    juce::Random random (42);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto t = static_cast<double> (i) / sampleRate;
            const auto value = 0.15 * std::sin (juce::MathConstants<double>::twoPi * 220.0 * t + channel)
                               + 0.1 * std::sin (juce::MathConstants<double>::twoPi * 3310.0 * t)
                               + 0.02 * (random.nextDouble() * 2.0 - 1.0);
            buffer.setSample (channel, i, static_cast<float> (value));
        }
}

void processBlockBenchmark (benchmark::State& state)
{
    const auto speakerOn = state.range (0) != 0;
    const auto moveLintAndCharacter = state.range (1) != 0;

    TarnwickAudioProcessor processor;
    processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    auto& parameters = processor.getValueTreeState();
    parameters.getRawParameterValue ("speaker")->store (speakerOn ? 1.0f : 0.0f);
    auto* lint = parameters.getRawParameterValue ("lint");
    auto* character = parameters.getRawParameterValue ("character");

    // One second of programme, played in a loop.
    juce::AudioBuffer<float> source (numChannels, static_cast<int> (sampleRate));
    fillWithProgramme (source);
    juce::AudioBuffer<float> block (numChannels, blockSize);
    juce::MidiBuffer midi;

    int position = 0;
    int step = 0;
    const auto startTime = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, source, channel, position, blockSize);

        position = (position + blockSize) % (source.getNumSamples() - blockSize);

        if (moveLintAndCharacter)
        {
            // Sweeps up and down in the parameters' 0.01 steps, a new value every block.
            step = (step + 1) % 200;
            const auto value = static_cast<float> (step < 100 ? step : 200 - step) * 0.01f;
            lint->store (value);
            character->store (1.0f - value);
        }

        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // Wall-clock time of the loop, copying and parameter writes included (a few percent).
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - startTime;
    const auto frames = static_cast<double> (state.iterations()) * blockSize;
    state.counters["ns_per_frame"] = elapsed.count() * 1.0e9 / frames;
    state.counters["realtime_factor"] = frames / sampleRate / elapsed.count();
}
} // namespace

BENCHMARK (processBlockBenchmark)
    ->ArgNames ({ "speaker", "moving" })
    ->ArgsProduct ({ { 0, 1 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
