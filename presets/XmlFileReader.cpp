#include "presets/XmlFileReader.h"

#include <cstring>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
#include <sys/stat.h>
#endif

namespace
{
// Anything but a plain file is refused before it is opened: opening a named pipe waits
// until something writes to it, and a device may never end.
bool isRegularFile (const juce::File& file)
{
#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    struct stat info;
    return stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
#else
    return file.existsAsFile();
#endif
}
} // namespace

std::unique_ptr<juce::XmlElement> XmlFileReader::read (const juce::File& file)
{
    if (! isRegularFile (file))
        return {};

    juce::FileInputStream input (file);

    if (input.failedToOpen())
        return {};

    // The size on disk is not trusted: a file can grow while it is read. Reading one
    // byte past the limit tells an oversized file from one that fits.
    juce::MemoryOutputStream bytes;
    bytes.writeFromInputStream (input, maxFileBytes + 1);

    if (static_cast<juce::int64> (bytes.getDataSize()) > maxFileBytes)
        return {};

    return parse (juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getDataSize())));
}

std::unique_ptr<juce::XmlElement> XmlFileReader::parse (const juce::String& text)
{
    // JUCE's parser takes a document that ends inside the root's start tag, right after
    // an attribute, for a whole element without children: a file cut short there would
    // load as a preset that lost every parameter. A complete document ends with a '>'.
    if (! text.trimEnd().endsWithChar ('>'))
        return {};

    const auto* raw = text.toRawUTF8();

    if (text.containsIgnoreCase ("<!DOCTYPE") || countStartTags (raw) > maxElements
        || hasProcessingInstructionAfterRoot (raw))
        return {};

    // Parsed from the text rather than from the file, so the parser has nothing from
    // which it could open another file.
    return juce::XmlDocument (text).getDocumentElement();
}

int XmlFileReader::countStartTags (const char* text)
{
    // End tags, comments, CDATA sections and processing instructions never make an
    // element; any other '<' may, wherever it stands. Counting too many only refuses a
    // strange document sooner.
    int count = 0;

    for (; *text != 0; ++text)
        if (*text == '<' && text[1] != '/' && text[1] != '!' && text[1] != '?' && ++count > maxElements)
            break;

    return count;
}

bool XmlFileReader::hasProcessingInstructionAfterRoot (const char* text)
{
    // The root's start tag is the first '<' that opens neither a declaration, a processing
    // instruction nor a comment.
    for (auto* c = std::strchr (text, '<'); c != nullptr; c = std::strchr (c + 1, '<'))
        if (c[1] != '?' && c[1] != '!')
            return std::strstr (c, "<?") != nullptr;

    return false;
}
