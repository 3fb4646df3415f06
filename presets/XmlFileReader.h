#pragma once

#include <juce_core/juce_core.h>

#include <memory>

/** Reads an XML document that came from outside the plug-in, such as a preset file.

    juce::XmlDocument trusts what it reads. It descends one call per level of nesting,
    so a file of a few thousand nested tags overflows the stack; a DOCTYPE lets a file
    define entities that expand exponentially, or pull in another file, /dev/zero
    included. Before JUCE sees the text, this reader therefore refuses:
    - a file larger than maxFileBytes (a real preset is under a kilobyte);
    - a document that does not end with '>', which JUCE's parser may take for whole
      when it was cut short inside the root's start tag;
    - a document that holds a DOCTYPE;
    - a document with more than maxElements start tags. Without a DOCTYPE every element
      that JUCE's parser makes begins at a '<' of the text, so this bounds the nesting
      depth, and with it the stack that parsing, converting and deleting the document use.
    - a document with a processing instruction after the root's start tag. Inside an
      element, JUCE's parser steps back over an instruction to read the text after it and
      then skips the instruction again, for ever; a preset has none past its declaration.
    Whatever passes these checks is parsed by juce::XmlDocument as it stands.
*/
class XmlFileReader
{
public:
    /** The document element of the file, or null when the file is missing, is no plain
        file (a folder, a named pipe, a device), is unreadable, is refused by the checks
        above, or is not well-formed XML. */
    static std::unique_ptr<juce::XmlElement> read (const juce::File& file);

    /** The document element of the text, under the same checks as read. */
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

    static constexpr juce::int64 maxFileBytes = 1024 * 1024;
    static constexpr int maxElements = 256;

private:
    static int countStartTags (const char* text);
    static bool hasProcessingInstructionAfterRoot (const char* text);
};
