// How long a host waits on setStateInformation's reader: per kilobyte of random data
// (the case where JUCE's own reader can take seconds) and of a real saved state.

#include "engine/StateTreeReader.h"
#include "engine/TarnwickAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <random>

static void BM_StateTreeReader_RandomKilobyte (benchmark::State& state)
{
    std::mt19937 random (7);
    std::vector<juce::MemoryBlock> blobs (64, juce::MemoryBlock (1024));

    for (auto& blob : blobs)
        for (size_t i = 0; i < blob.getSize(); ++i)
            blob[i] = (char) (random() & 0xff);

    size_t next = 0;

    for (auto _ : state)
    {
        const auto& blob = blobs[next++ % blobs.size()];
        benchmark::DoNotOptimize (StateTreeReader::fromStream (blob.getData(), blob.getSize()));
    }

    state.SetBytesProcessed ((int64_t) state.iterations() * 1024);
}
BENCHMARK (BM_StateTreeReader_RandomKilobyte);

static void BM_StateTreeReader_SavedState (benchmark::State& state)
{
    TarnwickAudioProcessor processor;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    for (auto _ : state)
        benchmark::DoNotOptimize (StateTreeReader::fromStream (saved.getData(), saved.getSize()));

    state.SetBytesProcessed ((int64_t) (state.iterations() * saved.getSize()));
}
BENCHMARK (BM_StateTreeReader_SavedState);
