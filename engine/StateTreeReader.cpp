#include "engine/StateTreeReader.h"

#include <cmath>

namespace
{
// Type markers of juce::var's stream format (juce_Variant.cpp).
enum VarMarker : int
{
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};
} // namespace

juce::ValueTree StateTreeReader::fromStream (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    juce::MemoryInputStream stream (data, numBytes, false);
    StateTreeReader reader (stream);
    auto tree = reader.readTree (0);

    if (reader.tooDeep)
        return {};

    removeNonFiniteParameterValues (tree);
    return tree;
}

juce::ValueTree StateTreeReader::fromXml (const juce::XmlElement& xml)
{
    auto tree = juce::ValueTree::fromXml (xml);
    removeNonFiniteParameterValues (tree);
    return tree;
}

void StateTreeReader::removeNonFiniteParameterValues (juce::ValueTree& state)
{
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    // The parameter state takes a parameter's value from the first child whose "id"
    // names it, whatever the child's type, so every child with an id is checked.
    for (auto child : state)
        if (child.hasProperty (idProperty) && child.hasProperty (valueProperty)
            && ! std::isfinite (static_cast<float> (child.getProperty (valueProperty))))
            child.removeProperty (valueProperty, nullptr);
}

void StateTreeReader::install (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree)
{
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    // JUCE 7 gives a parameter that the new tree lacks a child holding only its id, and
    // with it the parameter's default value. The parameter should keep its current value
    // instead, so its child is appended here with that value, in the same ascending order
    // of identifiers in which JUCE would append it.
    juce::StringArray missing;

    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (! tree.getChildWithProperty (idProperty, ranged->getParameterID()).isValid())
                missing.add (ranged->getParameterID());

    missing.sort (false);

    for (const auto& id : missing)
    {
        juce::ValueTree child (paramType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, parameters.getRawParameterValue (id)->load(), nullptr);
        tree.appendChild (child, nullptr);
    }

    parameters.replaceState (tree);
}

juce::ValueTree StateTreeReader::readTree (int depth)
{
    if (depth > maxDepth)
    {
        tooDeep = true;
        return {};
    }

    const auto type = input.readString();

    if (type.isEmpty())
        return {};

    juce::ValueTree tree (type);
    const auto numProperties = input.readCompressedInt();

    if (numProperties < 0)
        return tree;

    // Past the end every read gives an empty name, which JUCE's reader skips: stopping
    // there gives the same tree without looping up to a bogus count.
    for (int i = 0; i < numProperties && ! input.isExhausted(); ++i)
    {
        const auto name = input.readString();

        if (name.isNotEmpty())
            tree.setProperty (name, readVar (depth + 1), nullptr);
    }

    const auto numChildren = input.readCompressedInt();

    for (int i = 0; i < numChildren && ! input.isExhausted() && ! tooDeep; ++i)
    {
        auto child = readTree (depth + 1);

        if (! child.isValid())
            break;

        tree.appendChild (child, nullptr);
    }

    return tree;
}

juce::var StateTreeReader::readVar (int depth)
{
    const auto numBytes = input.readCompressedInt();

    if (numBytes <= 0)
        return {};

    // What a length can really deliver: never more than the bytes that are left.
    const auto remaining = static_cast<size_t> (input.getNumBytesRemaining());
    const auto payloadBytes = juce::jmin (static_cast<size_t> (numBytes - 1), remaining - juce::jmin (remaining, size_t { 1 }));

    switch (input.readByte())
    {
        case intMarker:
            return input.readInt();
        case int64Marker:
            return input.readInt64();
        case boolTrueMarker:
            return true;
        case boolFalseMarker:
            return false;
        case doubleMarker:
            return input.readDouble();

        case stringMarker:
        {
            juce::MemoryOutputStream text;
            text.writeFromInputStream (input, static_cast<juce::int64> (payloadBytes));
            return text.toUTF8();
        }

        case binaryMarker:
        {
            juce::MemoryBlock block (payloadBytes);
            block.setSize (static_cast<size_t> (input.read (block.getData(), static_cast<int> (payloadBytes))));
            return block;
        }

        case arrayMarker:
        {
            if (depth > maxDepth)
            {
                tooDeep = true;
                return {};
            }

            // Past the end JUCE's reader adds an empty element per remaining count. A count
            // that a stream of this size could have written keeps that; a larger one is
            // bogus and is cut to the size, so the work stays bounded by the data.
            const auto count = juce::jmin (static_cast<juce::int64> (input.readCompressedInt()), static_cast<juce::int64> (input.getDataSize()));
            juce::Array<juce::var> elements;

            for (juce::int64 i = 0; i < count && ! tooDeep; ++i)
                elements.add (readVar (depth + 1));

            return elements;
        }

        default:
            input.skipNextBytes (numBytes - 1);
            return {};
    }
}
