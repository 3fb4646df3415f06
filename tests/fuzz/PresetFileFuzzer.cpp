// Whatever a preset file holds: loading it must neither crash nor hang, the plug-in must
// still process finite audio, and the state it ends up in must survive being saved as a
// preset and loaded again, and the host's save and restore, unchanged.

#include "presets/PresetManager.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <cstdint>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 128;

juce::String stateAsXml (TarnwickAudioProcessor& processor)
{
    return processor.getValueTreeState().copyState().toXmlString();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    TarnwickAudioProcessor processor;
    auto& presets = processor.getPresetManager();

    const auto file = PresetManager::presetDirectory().getChildFile ("Fuzzed." + PresetManager::presetExtension);
    fuzzCheck (file.replaceWithData (data, size), "the preset folder is writable");
    presets.loadPreset ("Fuzzed");

    processor.prepareToPlay (sampleRate, blockSize);
    juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), blockSize);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (channel, i, (i / 16) % 2 == 0 ? 0.9f : -0.9f);

    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    fuzzCheck (allFinite (buffer), "finite input gives finite output after any preset");

    presets.savePreset ("Fuzzed");
    const auto savedAsPreset = stateAsXml (processor);
    presets.loadPreset ("Fuzzed");
    fuzzCheck (stateAsXml (processor) == savedAsPreset, "a saved preset loads as the same state");

    checkStateSurvivesTheHost (processor, "a preset's state survives the host's save and restore");

    return 0;
}
