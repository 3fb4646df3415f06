// Whatever bytes a host hands to setStateInformation: the plug-in must neither crash nor
// hang, must still process finite audio afterwards, and whatever state it ends up in must
// survive the host's next save and restore unchanged.

#include "tests/fuzz/FuzzEnvironment.h"

#include <climits>
#include <cstdint>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > INT_MAX)
        return -1;

    TarnwickAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), blockSize);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, 0.5f * std::sin (0.05f * static_cast<float> (i + channel)));

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    fuzzCheck (allFinite (buffer), "finite input gives finite output after any restored state");

    checkStateSurvivesTheHost (processor, "a saved state restores to the same state");

    return 0;
}
