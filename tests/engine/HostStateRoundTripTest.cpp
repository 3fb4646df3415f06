// A host saves whatever state the plug-in holds, even one restored from damaged data, and
// hands those bytes back with the next session: they must restore to exactly that state.

#include "engine/TarnwickAudioProcessor.h"
#include "tests/engine/StateTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace
{
/** A one-property tree in JUCE's stream format, with the raw bytes of its type, its
    property's name and its value (a marker byte and payload), so that a case can hold
    text that JUCE's writer would never produce. */
std::string treeBytes (const std::string& type, const std::string& name, const std::string& value)
{
    const auto compressedInt = [] (size_t n) { return std::string { 1, static_cast<char> (n) }; };
    return type + '\0' + compressedInt (1) + name + '\0' + compressedInt (value.size()) + value + compressedInt (0);
}

std::string textValue (const std::string& text) { return "\x05" + text + '\0'; }

/** A PARAMS tree holding one PARAM child with the raw bytes of its id and value texts. */
std::string parameterBytes (const std::string& id, const std::string& value)
{
    const auto compressedInt = [] (size_t n) { return std::string { 1, static_cast<char> (n) }; };
    const auto property = [&] (const std::string& name, const std::string& text)
    { return name + '\0' + compressedInt (text.size() + 2) + textValue (text); };

    return std::string ("PARAMS\0", 7) + compressedInt (0) + compressedInt (1) + std::string ("PARAM\0", 6)
           + compressedInt (2) + property ("id", id) + property ("value", value) + compressedInt (0);
}

struct DamagedState
{
    const char* what;
    std::string bytes;
};
} // namespace

TEST (HostStateRoundTrip, StateRestoredFromDamagedDataSurvivesTheNextSaveAndRestore)
{
    const std::array<DamagedState, 7> cases { {
        { "type name with a stray continuation byte", treeBytes ("PARAMS\xac", "presetName", textValue ("x")) },
        { "property name cut inside a character", treeBytes ("PARAMS", "preset\xf0", textValue ("x")) },
        { "overlong encoding of a letter", treeBytes ("PARAMS", "presetName", textValue ("\xc1\x81")) },
        { "encoded surrogate", treeBytes ("PARAMS", "presetName", textValue ("\xed\xa0\x80")) },
        { "code point past U+10FFFF", treeBytes ("PARAMS", "presetName", textValue ("\xf4\x90\x80\x80")) },
        { "empty binary value", treeBytes ("PARAMS", "blob", std::string ("\x08", 1)) },
        // JUCE reads the lead byte and the digit after it as one character when it turns
        // the text into a number, but writes them as a control character and a digit:
        // 0 before the save, 1e99 (not finite, so dropped) after it.
        { "lead byte before a digit in a number", parameterBytes ("dry_wet", std::string ("\xcd") + "1e99") },
    } };

    for (const auto& damaged : cases)
    {
        SCOPED_TRACE (damaged.what);
        TarnwickAudioProcessor first;
        first.setStateInformation (damaged.bytes.data(), static_cast<int> (damaged.bytes.size()));
        const auto saved = savedState (first);

        TarnwickAudioProcessor second;
        second.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        EXPECT_EQ (savedState (second), saved);
    }
}

TEST (HostStateRoundTrip, WellFormedNonAsciiPresetNameIsNotReadByteByByte)
{
    const juce::String name = juce::CharPointer_UTF8 ("Caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x8e\xb8");

    TarnwickAudioProcessor first;
    first.getValueTreeState().state.setProperty ("presetName", name, nullptr);
    const auto saved = savedState (first);

    TarnwickAudioProcessor second;
    second.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    EXPECT_EQ (second.getValueTreeState().state["presetName"].toString(), name);
}
