#include "engine/StateTreeReader.h"

#include <algorithm>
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

/** True when the bytes are well-formed UTF-8: every character in its shortest form, no
    surrogate halves, nothing past U+10FFFF, no character cut off. */
bool isWellFormedUtf8 (const juce::uint8* bytes, size_t numBytes)
{
    for (size_t i = 0; i < numBytes;)
    {
        const auto lead = bytes[i];

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        // The length of the sequence, and the range its second byte must lie in so that
        // the character is neither overlong, nor a surrogate, nor past U+10FFFF.
        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)
            length = 2;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            length = 3;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            length = 4;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (numBytes - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[i + k] & 0xc0) != 0x80)
                return false;

        i += length;
    }

    return true;
}

/** The text of some bytes: as UTF-8 when they are well-formed UTF-8, otherwise one
    character per byte (Latin-1).

    A juce::String keeps the bytes it is made from, and JUCE's ways of walking malformed
    bytes disagree: a lead byte followed by a plain letter is one character to one walk
    and two to another. Such a text writes back as other bytes, can give another number
    than the text it becomes after a save, and makes JUCE's own conversions to UTF-32 or
    wide text write past the space they measured. Read per byte, every byte is kept and
    the text writes back as bytes that read as the same text. */
juce::String textFromBytes (const juce::uint8* bytes, size_t numBytes)
{
    if (isWellFormedUtf8 (bytes, numBytes))
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes), static_cast<int> (numBytes));

    juce::String text;
    text.preallocateBytes (numBytes * 2);

    for (size_t i = 0; i < numBytes; ++i)
        text += static_cast<juce::juce_wchar> (bytes[i]);

    return text;
}

juce::String stableText (const juce::String& text)
{
    return textFromBytes (reinterpret_cast<const juce::uint8*> (text.toRawUTF8()), text.getNumBytesAsUTF8());
}

bool isEmptyBinary (const juce::var& value)
{
    const auto* block = value.getBinaryData();
    return block != nullptr && block->isEmpty();
}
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
    auto tree = withStableText (juce::ValueTree::fromXml (xml));
    removeNonFiniteParameterValues (tree);
    return tree;
}

juce::ValueTree StateTreeReader::withStableText (const juce::ValueTree& tree)
{
    // JUCE's XML reader makes characters of any number a character reference gives, which
    // its UTF-8 writer cannot always write back; the host state would change on its next
    // save. juce::ValueTree::fromXml also keeps every attribute of an element, repeated
    // names included: reading finds the first, writing the tree as XML keeps the last.
    // Copied property by property, a repeated name keeps its first value.
    juce::ValueTree copy (stableText (tree.getType().toString()));

    for (int i = 0; i < tree.getNumProperties(); ++i)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);
        copy.setProperty (stableText (name.toString()), value.isString() ? juce::var (stableText (value)) : value,
                          nullptr);
    }

    for (const auto& child : tree)
        copy.appendChild (withStableText (child), nullptr);

    return copy;
}

void StateTreeReader::removeNonFiniteParameterValues (juce::ValueTree& state)
{
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    // The parameter state applies every child whose "id" names a parameter, whatever the
    // child's type, one after the other (so the last one wins): every child with an id is
    // checked.
    for (auto child : state)
        if (child.hasProperty (idProperty) && child.hasProperty (valueProperty)
            && ! std::isfinite (static_cast<float> (child.getProperty (valueProperty))))
            child.removeProperty (valueProperty, nullptr);

    removeNonFiniteNumbers (state);
}

void StateTreeReader::removeNonFiniteNumbers (juce::ValueTree& tree)
{
    // JUCE turns a number into text through a cast to int, which is undefined for NaN and
    // the infinities, whenever it writes a tree as XML or reads a parameter's "id".
    for (int i = tree.getNumProperties(); --i >= 0;)
    {
        const auto name = tree.getPropertyName (i);
        const auto& value = tree.getProperty (name);

        if (value.isDouble() && ! std::isfinite (static_cast<double> (value)))
            tree.removeProperty (name, nullptr);
    }

    for (auto child : tree)
        removeNonFiniteNumbers (child);
}

void StateTreeReader::install (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree tree)
{
    static const juce::Identifier paramType ("PARAM");
    static const juce::Identifier idProperty ("id");
    static const juce::Identifier valueProperty ("value");

    // JUCE gives a parameter that the new tree lacks a child holding only its id, and with
    // it the parameter's default value. A state or preset that leaves a parameter out is
    // meant to leave that parameter as it is, so its child is appended here with the
    // current value, in the same ascending order of identifiers in which JUCE would append
    // it.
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

    const auto type = readText();

    if (type.isEmpty())
        return {};

    juce::ValueTree tree (type);
    const auto numProperties = readCompressedInt();

    if (numProperties < 0)
        return tree;

    // Past the end every read gives an empty name, which JUCE's reader skips: stopping
    // there gives the same tree without looping up to a bogus count.
    for (int i = 0; i < numProperties && ! input.isExhausted(); ++i)
    {
        const auto name = readText();

        if (name.isEmpty())
            continue;

        const auto value = readVar (depth + 1);

        // Setting a property again compares the old value with the new one, and JUCE
        // compares two empty blocks by handing memcmp their null data. They are equal.
        if (! (isEmptyBinary (value) && isEmptyBinary (tree[name])))
            tree.setProperty (name, value, nullptr);
    }

    const auto numChildren = readCompressedInt();

    for (int i = 0; i < numChildren && ! input.isExhausted() && ! tooDeep; ++i)
    {
        auto child = readTree (depth + 1);

        if (! child.isValid())
            break;

        tree.appendChild (child, nullptr);
    }

    return tree;
}

int StateTreeReader::readCompressedInt()
{
    // juce::OutputStream::writeCompressedInt's format, read as juce::InputStream reads it,
    // except that the magnitude is negated as an unsigned number: JUCE negates it as an
    // int, which is undefined for 0x80000000.
    const auto sizeByte = static_cast<juce::uint8> (input.readByte());
    const auto numBytes = sizeByte & 0x7f;

    if (sizeByte == 0 || numBytes > 4)
        return 0;

    char bytes[4] = {};

    if (input.read (bytes, numBytes) != numBytes)
        return 0;

    const auto magnitude = juce::ByteOrder::littleEndianInt (bytes);
    return static_cast<int> ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
}

juce::String StateTreeReader::readText()
{
    // A zero-terminated string, as juce::OutputStream::writeString writes it; past the end
    // of the data it is cut short, as JUCE's reader cuts it.
    const auto* start = static_cast<const juce::uint8*> (input.getData()) + input.getPosition();
    const auto* end = start + input.getNumBytesRemaining();
    const auto* terminator = std::find (start, end, juce::uint8 { 0 });
    input.skipNextBytes (terminator == end ? end - start : terminator - start + 1);
    return textFromBytes (start, static_cast<size_t> (terminator - start));
}

juce::var StateTreeReader::readVar (int depth)
{
    const auto numBytes = readCompressedInt();

    if (numBytes <= 0)
        return {};

    // What a length can really deliver: never more than the bytes that are left.
    const auto remaining = static_cast<size_t> (input.getNumBytesRemaining());
    const auto payloadBytes =
        juce::jmin (static_cast<size_t> (numBytes - 1), remaining - juce::jmin (remaining, size_t { 1 }));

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
            // The payload holds the text and its terminating zero; the text ends at the first zero.
            const auto* start = static_cast<const juce::uint8*> (input.getData()) + input.getPosition();
            const auto textBytes =
                static_cast<size_t> (std::find (start, start + payloadBytes, juce::uint8 { 0 }) - start);
            input.skipNextBytes (static_cast<juce::int64> (payloadBytes));
            return textFromBytes (start, textBytes);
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
            const auto count = juce::jmin (static_cast<juce::int64> (readCompressedInt()),
                                           static_cast<juce::int64> (input.getDataSize()));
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
