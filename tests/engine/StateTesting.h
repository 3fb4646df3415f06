#pragma once

// The host's view of a processor's state in tests: the bytes a save gives, and the bytes
// of a tree in JUCE's stream format.

#include "engine/TarnwickAudioProcessor.h"

inline juce::MemoryBlock savedState (TarnwickAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

inline juce::MemoryBlock streamOf (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    tree.writeToStream (stream);
    stream.flush();
    return block;
}
