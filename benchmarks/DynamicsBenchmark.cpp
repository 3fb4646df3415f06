// Cost of the saturator, the compressor, the limiter and the automatic gain stage, each
// alone, in nanoseconds per stereo sample frame (counter time_per_frame) at 48 kHz in blocks
// of 512 samples. The stages get the settings and per-block setter calls that the signal
// chain gives them at "grit" 0.5. The input is a second of two tones whose level sweeps
// slowly from -40 to +6 dB, so the detectors cross every region of the gain curves; each
// iteration copies the next block of it into the work buffer (a few hundred nanoseconds per
// block, included in the figures).

#include "engine/AutoGain.h"
#include "engine/Saturator.h"
#include "engine/TaCompressor.h"
#include "engine/TaLimiter2.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

juce::AudioBuffer<float> sweptTones()
{
    constexpr int length = 48000;
    juce::AudioBuffer<float> signal (numChannels, length);
    const float twoPi = juce::MathConstants<float>::twoPi;

    for (int i = 0; i < length; ++i)
    {
        const float t = (float) i / (float) sampleRate;
        const float levelDb = -17.0f + 23.0f * std::sin (twoPi * 2.0f * t);
        const float amplitude = std::pow (10.0f, levelDb / 20.0f);
        signal.setSample (0, i, amplitude * std::sin (twoPi * 220.0f * t));
        signal.setSample (1, i, amplitude * 0.7f * std::sin (twoPi * 330.0f * t + 1.0f));
    }
    return signal;
}

/** Runs stage block after block over the swept tones; beforeBlock makes the stage's
    per-block setter calls. */
template <typename Stage, typename BeforeBlock>
void runStage (benchmark::State& state, Stage& stage, BeforeBlock beforeBlock)
{
    const auto input = sweptTones();
    juce::AudioBuffer<float> block (numChannels, blockSize);
    stage.prepare ({ sampleRate, (juce::uint32) blockSize, (juce::uint32) numChannels });

    int start = 0;
    for (auto _ : state)
    {
        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);
        start = (start + blockSize) % (input.getNumSamples() - blockSize);

        beforeBlock();
        stage.process (block);
        benchmark::DoNotOptimize (block.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // Frames per second, inverted: shown as seconds per frame, e.g. "time_per_frame=21.3ns".
    state.counters["time_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Saturator (benchmark::State& state)
{
    Saturator saturator;
    runStage (state, saturator,
              [&]
              {
                  saturator.setPreGainDb (-10.0f);
                  saturator.setPostGainDb (10.0f);
              });
}

void BM_Compressor (benchmark::State& state)
{
    TaCompressor compressor;
    compressor.setRatio (4.5f);
    compressor.setThresholdDb (-23.0f);
    compressor.setAttackMs (117.2f);
    compressor.setReleaseMs (22.9f);
    compressor.setKneeDb (15.0f);
    compressor.setMakeupGainDb (0.22222137f);
    runStage (state, compressor, [&] { compressor.setMakeupGainDb (0.22222137f); });
}

void BM_Limiter (benchmark::State& state)
{
    TaLimiter2 limiter;
    limiter.setThresholdDb (-15.0f);
    limiter.setMakeupGainDb (-6.0f);
    limiter.setReleaseMs (15.0f);
    runStage (state, limiter, [&] { limiter.setMakeupGainDb (0.0f); });
}

void BM_AutoGain (benchmark::State& state)
{
    AutoGain autoGain;
    autoGain.setTargetDb (-15.0f);
    runStage (state, autoGain, [&] { autoGain.enable(); });
}
} // namespace

BENCHMARK (BM_Saturator);
BENCHMARK (BM_Compressor);
BENCHMARK (BM_Limiter);
BENCHMARK (BM_AutoGain);
