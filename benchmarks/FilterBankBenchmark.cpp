// Cost of the band filter banks per stereo sample frame at 48 kHz in 512-sample blocks.
// "time_per_frame" is the figure to compare between changes.

#include "engine/SpeakerFilterBank.h"
#include "engine/ToneFilterBank.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

juce::AudioBuffer<float> makeNoise()
{
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::Random random (42);

    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (ch, i, random.nextFloat() * 0.5f - 0.25f);

    return buffer;
}

void reportPerFrame (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    // Shown as seconds per frame with an SI prefix, e.g. "12.3ns".
    state.counters["time_per_frame"] =
        benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Steady state: the controls rest, no band is gliding.
template <typename Bank>
void settledBank (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    Bank bank;
    bank.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), numChannels });
    bank.setLint (0.5f);
    bank.setCharacter (0.5f);

    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (int i = 0; i < 8; ++i) // past the 2048-sample glide
    {
        buffer.makeCopyOf (noise, true);
        bank.process (buffer);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (noise, true);
        bank.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerFrame (state);
}

// Worst case: both controls move every block, so every lint- and character-driven band
// computes new coefficients and glides all the time.
template <typename Bank>
void movingBank (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    Bank bank;
    bank.prepare ({ sampleRate, static_cast<juce::uint32> (blockSize), numChannels });

    const auto noise = makeNoise();
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    float control = 0.0f;

    for (auto _ : state)
    {
        control = control >= 1.0f ? 0.0f : control + 0.01f;
        bank.setLint (control);
        bank.setCharacter (1.0f - control);
        buffer.makeCopyOf (noise, true);
        bank.process (buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    reportPerFrame (state);
}
} // namespace

BENCHMARK_TEMPLATE (settledBank, ToneFilterBank)->Name ("ToneFilterBank/settled");
BENCHMARK_TEMPLATE (settledBank, SpeakerFilterBank)->Name ("SpeakerFilterBank/settled");
BENCHMARK_TEMPLATE (movingBank, ToneFilterBank)->Name ("ToneFilterBank/controlsMovingEveryBlock");
BENCHMARK_TEMPLATE (movingBank, SpeakerFilterBank)->Name ("SpeakerFilterBank/controlsMovingEveryBlock");
