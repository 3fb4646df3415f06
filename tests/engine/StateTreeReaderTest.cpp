// The bounded reader of JUCE's ValueTree stream format.

#include "engine/StateTreeReader.h"
#include "tests/engine/StateTesting.h"

#include <gtest/gtest.h>

namespace
{
juce::ValueTree readWithJuce (const void* data, size_t size)
{
    // Passing false reads the caller's bytes in place without copying, so data must stay alive
    // while readFromStream runs; a size shorter than the data hands JUCE a truncated stream.
    juce::MemoryInputStream stream (data, size, false);
    return juce::ValueTree::readFromStream (stream);
}

/** A tree that uses every kind of value the stream format knows. */
juce::ValueTree richTree()
{
    juce::ValueTree root ("PARAMS");
    // Each property below uses a different var type, so every value marker of the stream format
    // appears at least once.
    root.setProperty ("presetName", "Jangler", nullptr);
    root.setProperty ("int", 42, nullptr);
    root.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
    root.setProperty ("double", 0.25, nullptr);
    root.setProperty ("yes", true, nullptr);
    root.setProperty ("no", false, nullptr);
    root.setProperty ("binary", juce::var (juce::MemoryBlock ("\x01\x02\x03", 3)), nullptr);
    // The array holds another array, so reading an element must recurse into the array reader.
    root.setProperty ("array", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);

    // Three children, each with its own empty NESTED child, make the reader go below the first
    // level more than once.
    for (auto id : { "grit", "lint", "bypass" })
    {
        juce::ValueTree param ("PARAM");
        param.setProperty ("id", id, nullptr);
        param.setProperty ("value", 0.5, nullptr);
        param.appendChild (juce::ValueTree ("NESTED"), nullptr);
        root.appendChild (param, nullptr);
    }

    return root;
}

/** Bytes that JUCE's writer would never make: a type name, then a compressed int. */
juce::MemoryBlock typeThenCount (int count, const juce::MemoryBlock& tail = {})
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream stream (block, false);
    stream.writeString ("PARAMS");
    // Written where a property count belongs; tail is appended raw after it, so callers choose
    // which bytes, if any, follow the count.
    stream.writeCompressedInt (count);
    stream.write (tail.getData(), tail.getSize());
    // Flushed so the block holds every written byte before it is returned.
    stream.flush();
    return block;
}
} // namespace

TEST (StateTreeReader, ReadsEveryPrefixOfAValidStreamExactlyAsJuceDoes)
{
    const auto block = streamOf (richTree());

    // Every length from zero to the whole stream is tried, so each cut point is covered: inside a
    // name, a count or a value.
    for (size_t length = 0; length <= block.getSize(); ++length)
    {
        const auto ours = StateTreeReader::fromStream (block.getData(), length);
        const auto juces = readWithJuce (block.getData(), length);

        // ASSERT stops the loop at the first length where only one reader gives a valid tree,
        // before the streams are compared.
        ASSERT_EQ (ours.isValid(), juces.isValid()) << "length " << length;

        // Compared as written, which is stricter than isEquivalentTo and, unlike it, does
        // not hand memcmp the null data of an empty binary value.
        EXPECT_EQ (streamOf (ours), streamOf (juces)) << "length " << length;
    }
}

TEST (StateTreeReader, BogusCountsEndWhenTheBytesDo)
{
    // JUCE's reader loops up to these counts, or allocates them, before it notices
    // that the data ran out; ours stops at the end of the data.
    juce::MemoryBlock hugeBinary;
    {
        juce::MemoryOutputStream stream (hugeBinary, false);
        stream.writeString ("blob");
        // The value claims 0x7fffffff bytes, but only the marker and one data byte follow; the
        // binary is expected to keep just that one byte.
        stream.writeCompressedInt (0x7fffffff);
        stream.writeByte (8); // binary marker
        stream.writeByte (1);
    }

    juce::MemoryBlock hugeArray;
    {
        juce::MemoryOutputStream stream (hugeArray, false);
        stream.writeString ("list");
        stream.writeCompressedInt (5);
        stream.writeByte (7); // array marker
        // The element count claims 0x7fffffff elements and none follow; the list may hold no more
        // elements than the stream has bytes.
        stream.writeCompressedInt (0x7fffffff);
    }

    // Both calls build the same bytes, and both temporaries live until fromStream returns, so the
    // pointer and size match.
    const auto manyProperties =
        StateTreeReader::fromStream (typeThenCount (0x7fffffff).getData(), typeThenCount (0x7fffffff).getSize());
    EXPECT_EQ (manyProperties.getNumProperties(), 0);

    const auto binary = typeThenCount (1, hugeBinary);
    const auto withBinary = StateTreeReader::fromStream (binary.getData(), binary.getSize());
    ASSERT_NE (withBinary["blob"].getBinaryData(), nullptr);
    EXPECT_EQ (withBinary["blob"].getBinaryData()->getSize(), 1u);

    const auto array = typeThenCount (1, hugeArray);
    const auto withArray = StateTreeReader::fromStream (array.getData(), array.getSize());
    ASSERT_TRUE (withArray["list"].isArray());
    EXPECT_LE (withArray["list"].size(), (int) array.getSize());

    juce::MemoryBlock manyChildren;
    {
        juce::MemoryOutputStream stream (manyChildren, false);
        stream.writeString ("PARAMS");
        stream.writeCompressedInt (0);
        // A child count of 0x7fffffff, followed by one child that has only its type name; the
        // reader is expected to keep that one child.
        stream.writeCompressedInt (0x7fffffff);
        stream.writeString ("PARAM");
    }
    EXPECT_EQ (StateTreeReader::fromStream (manyChildren.getData(), manyChildren.getSize()).getNumChildren(), 1);

    // The most negative count, which JUCE's own reader overflows on when it negates it.
    const char mostNegativeCount[] = "PARAMS\0\x84\x00\x00\x00\x80";
    // Subtracting one drops the null the string literal adds at its end, so only the intended
    // bytes are read.
    const auto negative = StateTreeReader::fromStream (mostNegativeCount, sizeof (mostNegativeCount) - 1);
    ASSERT_TRUE (negative.isValid());
    EXPECT_EQ (negative.getNumProperties(), 0);
}

TEST (StateTreeReader, RefusesNestingDeeperThanAnyRealState)
{
    // Each level writes a node with no properties and one child, so depth levels form a single
    // chain; the child count of the last level is never met by data.
    auto nestedStream = [] (int depth)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream stream (block, false);

        for (int level = 0; level < depth; ++level)
        {
            stream.writeString ("N");
            stream.writeCompressedInt (0);
            stream.writeCompressedInt (1);
        }

        stream.flush();
        return block;
    };

    // Exactly maxDepth levels must still be accepted, so a limit one level too tight would fail
    // here.
    const auto shallow = nestedStream (StateTreeReader::maxDepth);
    EXPECT_TRUE (StateTreeReader::fromStream (shallow.getData(), shallow.getSize()).isValid());

    // Deep enough to overflow the stack of a recursive reader.
    const auto deep = nestedStream (1'000'000);
    // The expected result is an invalid tree, not a crash or a partial chain.
    EXPECT_FALSE (StateTreeReader::fromStream (deep.getData(), deep.getSize()).isValid());
}

TEST (StateTreeReader, DropsParameterValuesThatAreNotFinite)
{
    auto tree = richTree();
    // Only the first two children get non-finite values; the third keeps 0.5 as the control that
    // must survive.
    tree.getChild (0).setProperty ("value", std::numeric_limits<double>::quiet_NaN(), nullptr);
    tree.getChild (1).setProperty ("value", -std::numeric_limits<double>::infinity(), nullptr);

    const auto block = streamOf (tree);
    const auto read = StateTreeReader::fromStream (block.getData(), block.getSize());

    EXPECT_FALSE (read.getChild (0).hasProperty ("value"));
    EXPECT_FALSE (read.getChild (1).hasProperty ("value"));
    EXPECT_DOUBLE_EQ ((double) read.getChild (2)["value"], 0.5);

    // As text: JUCE's own conversion of NaN to text is undefined behaviour.
    const auto xml = juce::parseXML (R"(<PARAMS><PARAM id="grit" value="nan"/><PARAM id="lint" value="-inf"/>)"
                                     R"(<PARAM id="bypass" value="0.5"/></PARAMS>)");
    // The text path must apply the same rule as the binary one.
    const auto fromXml = StateTreeReader::fromXml (*xml);
    EXPECT_FALSE (fromXml.getChild (0).hasProperty ("value"));
    EXPECT_TRUE (fromXml.getChild (2).hasProperty ("value"));
}

TEST (StateTreeReader, DropsNonFiniteNumbersWhereverJuceWouldReadOrPrintThem)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    juce::ValueTree tree ("PARAMS");
    // The dropping is not limited to the value property: presetName is removed too.
    tree.setProperty ("presetName", std::numeric_limits<double>::infinity(), nullptr);
    // The type is PARA, not PARAM, yet its value is still dropped, as the message below explains.
    tree.appendChild (juce::ValueTree ("PARA", { { "id", "grit" }, { "value", nan } }), nullptr);
    // A NaN id is dropped while the finite value beside it stays.
    tree.appendChild (juce::ValueTree ("PARAM", { { "id", nan }, { "value", 0.25 } }), nullptr);

    const auto block = streamOf (tree);
    const auto read = StateTreeReader::fromStream (block.getData(), block.getSize());

    EXPECT_FALSE (read.hasProperty ("presetName"));
    EXPECT_FALSE (read.getChild (0).hasProperty ("value")) << "the parameter state binds a child of any type by its id";
    EXPECT_FALSE (read.getChild (1).hasProperty ("id"));
    EXPECT_DOUBLE_EQ ((double) read.getChild (1)["value"], 0.25);

    const auto xml = juce::parseXML (R"(<PARAMS><PARA id="grit" value="nan"/></PARAMS>)");
    EXPECT_FALSE (StateTreeReader::fromXml (*xml).getChild (0).hasProperty ("value"));
}
