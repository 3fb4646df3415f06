#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Turns data from outside the plug-in (a host's saved state, a preset file) into a
    state tree that is safe to install as the parameter state.

    The stream reader understands exactly JUCE's ValueTree stream format and builds
    the same tree that juce::ValueTree::readFromStream builds, but it never trusts a
    count in the data: a loop ends when the bytes run out, a length is capped by the
    bytes that remain, and nesting deeper than any real state is refused. Its work is
    therefore bounded by the size of the data, whatever the data holds; JUCE's reader
    can spend tens of seconds, or gigabytes, on a few hundred bytes of noise.

    Text whose bytes JUCE would not write back unchanged (malformed UTF-8) is read one
    character per byte, so that every name and text in the tree writes back to bytes that
    read again as the same tree.

    Both readers drop a parameter "value" that is not a finite number, so that the
    parameter falls back to its default instead of feeding NaN into the audio path.
*/
class StateTreeReader
{
public:
    /** The tree in JUCE's ValueTree stream format, or an invalid tree when the data is
        empty, starts with an empty type name, or nests deeper than maxDepth. */
    static juce::ValueTree fromStream (const void* data, size_t numBytes);

    /** The tree of an XML element, as juce::ValueTree::fromXml makes it, except that of an
        attribute given more than once only the first is kept, and that text which JUCE
        would not write back unchanged is kept one character per byte. */
    static juce::ValueTree fromXml (const juce::XmlElement& xml);

    /** Makes the tree the parameter state, under the state's lock. A parameter that the
        tree holds no PARAM child for keeps its current value and gets a new child. */
    static void install (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree);

    /** Removes the "value" of every child with an "id" when it does not convert to a
        finite float, and every number anywhere in the tree that is not finite. */
    static void removeNonFiniteParameterValues (juce::ValueTree& state);

    /** A real state is two levels deep; anything near this is damaged or hostile. */
    static constexpr int maxDepth = 32;

private:
    explicit StateTreeReader (juce::MemoryInputStream& source) : input (source) {}

    static juce::ValueTree withStableText (const juce::ValueTree& tree);
    static void removeNonFiniteNumbers (juce::ValueTree& tree);

    juce::ValueTree readTree (int depth);
    int readCompressedInt();
    juce::String readText();
    juce::var readVar (int depth);

    juce::MemoryInputStream& input;
    bool tooDeep = false;
};
