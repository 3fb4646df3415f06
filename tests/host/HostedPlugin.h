#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** Loads the built Ferrowind.vst3 from disk through JUCE's VST3 hosting classes,
    the way a host does: scan the bundle for its description, then instantiate it. */
class HostedPlugin
{
public:
    /** The bundle built by this tree. */
    static juce::File bundle();

    /** The description the VST3 format reads from the bundle; fails the test if none. */
    static juce::PluginDescription describe();

    /** A new instance, prepared for the given rate and block size on a main bus layout of
        numChannels in and out; nullptr if the format refuses it. */
    static std::unique_ptr<juce::AudioPluginInstance> create (double sampleRate = 48000.0, int blockSize = 512,
                                                              int numChannels = 2);

    /** The instance's parameter with the given name, or nullptr. */
    static juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance&, const juce::String& name);
};
