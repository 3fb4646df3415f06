/*
 * Checks XmlFileReader's size and element limits at their exact edges: each case is written to a
 * temporary file and read back, and whether read returns a tree must match what the case expects.
 */
#include "presets/XmlFileReader.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
std::string repeated (const char* text, int times) { return juce::String::repeatedString (text, times).toStdString(); }

// Needs totalBytes to be at least the document's size plus 7, the bytes of "<!--" and "-->"; for
// "<r/>" and maxBytes the result is 4 + (maxBytes - 11) + 3 + 4 = maxBytes bytes.
std::string paddedTo (size_t totalBytes, const std::string& document)
{
    // The padding sits in a comment, so the document stays well-formed at any size.
    return "<!--" + std::string (totalBytes - document.size() - 7, 'x') + "-->" + document;
}
} // namespace

TEST (XmlFileReader, LimitsRefuseOnlyWhatLiesBeyondThem)
{
    constexpr auto maxBytes = static_cast<size_t> (XmlFileReader::maxFileBytes);
    constexpr auto maxTags = XmlFileReader::maxElements;

    struct Case
    {
        const char* label;
        std::string text;
        bool readable;
    };

    // Counting the root, the first case holds maxTags elements and the second maxTags + 1; the
    // deep case shows that end tags, comments and the declaration are not counted.
    const std::array cases {
        Case { "as many start tags as allowed", "<r>" + repeated ("<a/>", maxTags - 1) + "</r>", true },
        Case { "one start tag more", "<r>" + repeated ("<a/>", maxTags) + "</r>", false },
        Case { "nested as deep as allowed, with end tags, comments and a declaration",
               "<?xml version=\"1.0\"?>" + repeated ("<!-- note -->", 1000) + repeated ("<a>", maxTags)
                   + repeated ("</a>", maxTags),
               true },
        Case { "as many bytes as allowed", paddedTo (maxBytes, "<r/>"), true },
        Case { "one byte more", paddedTo (maxBytes + 1, "<r/>"), false },
        Case { "a DOCTYPE without entities", "<!DOCTYPE r><r/>", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        juce::TemporaryFile file;
        ASSERT_TRUE (file.getFile().replaceWithData (c.text.data(), c.text.size()));

        EXPECT_EQ (XmlFileReader::read (file.getFile()) != nullptr, c.readable);
    }
}
