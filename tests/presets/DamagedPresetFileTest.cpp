#include "tests/presets/PresetTestFixture.h"

#include "presets/XmlFileReader.h"

#include <array>
#include <chrono>
#include <future>

#include <sys/stat.h>

using DamagedPresetFileTest = PresetTestFixture;

TEST_F (DamagedPresetFileTest, UnreadableFileLeavesTheWholeStateUnchanged)
{
    const auto valid = presetText (0.2f);
    const char noise[] = "\xff\xfe<\x01PARAMS\x80\x00\x9f";

    struct Case
    {
        const char* label;
        std::string content;
    };

    const std::array cases {
        Case { "empty", "" },
        Case { "not XML", "grit = 0.2, bypass = on" },
        Case { "cut short inside the root's start tag", valid.substr (0, valid.find (" pluginVersion")) },
        Case { "cut short after a child", valid.substr (0, valid.find ("</PARAMS>")) },
        Case { "binary noise", std::string (noise, sizeof (noise) - 1) },
        Case { "unterminated attribute", "<PARAMS presetName=\"Open/>" },
        Case { "oversized but well-formed", valid + "<!--" + std::string (XmlFileReader::maxFileBytes, 'x') + "-->" },
        Case { "nested a hundred thousand deep",
               (juce::String::repeatedString ("<a>", 100000) + juce::String::repeatedString ("</a>", 100000))
                   .toStdString() },
        Case { "entity that refers to itself (JUCE recurses without end)",
               "<!DOCTYPE PARAMS [<!ENTITY a \"x&a;x\">]><PARAMS presetName=\"&a;\"/>" },
        Case { "DOCTYPE naming an endless external file",
               "<!DOCTYPE PARAMS SYSTEM \"/dev/zero\"><PARAMS presetName=\"&x;\"><PARAM id=\"grit\" value=\"0.2\"/>"
               "</PARAMS>" },
    };

    setValue ("grit", 0.7f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        writeFile ("Damaged.preset", c.content);
        const auto treeBefore = stateTree();

        presets().loadPreset ("Damaged");

        EXPECT_EQ (stateTree(), treeBefore);
        EXPECT_EQ (presets().getCurrentPreset(), "Default");
        EXPECT_NEAR (value ("grit"), 0.7f, valueTolerance);
    }
}

TEST_F (DamagedPresetFileTest, PresetThatIsAnEndlessDeviceIsRefused)
{
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder().getChildFile ("Endless.preset"), true));
    const auto treeBefore = stateTree();

    presets().loadPreset ("Endless");

    EXPECT_EQ (stateTree(), treeBefore);
    EXPECT_EQ (presets().getCurrentPreset(), "Default");
}

// Opening a named pipe for reading waits until something writes to it: the host's
// message thread would hang on a preset file that is a pipe.
TEST_F (DamagedPresetFileTest, PresetThatIsANamedPipeIsRefusedWithoutWaiting)
{
    const auto pipe = folder().getChildFile ("Pipe.preset");
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    const auto treeBefore = stateTree();

    auto load = std::async (std::launch::async, [this] { presets().loadPreset ("Pipe"); });
    const auto finished = load.wait_for (std::chrono::seconds (5)) == std::future_status::ready;

    if (! finished)
        juce::FileOutputStream (pipe).flush(); // a writer that closes at once lets the load end

    load.wait();
    EXPECT_TRUE (finished);
    EXPECT_EQ (stateTree(), treeBefore);
}

TEST_F (DamagedPresetFileTest, StoredValuesSnapToTheParameterRanges)
{
    writeFile ("Wild.preset", "<PARAMS presetName=\"Wild\">"
                              "<PARAM id=\"grit\" value=\"7\"/><PARAM id=\"in_gain\" value=\"-3\"/>"
                              "<PARAM id=\"lint\" value=\"0.333\"/><PARAM id=\"dry_wet\" value=\"loud\"/>"
                              "<PARAM id=\"character\" value=\"nan\"/><PARAM id=\"out_gain\" value=\"inf\"/>"
                              "<PARAM id=\"bypass\" value=\"2\"/><PARAM id=\"speaker\" value=\"-1\"/>"
                              "<PARAM id=\"auto_gain\" value=\"0.49\"/></PARAMS>");
    setValue ("character", 0.9f);
    setValue ("out_gain", 0.9f);

    presets().loadPreset ("Wild");

    struct Expected
    {
        const char* id;
        float value;
    };

    // Text that is no number reads as 0; a value that is not finite is dropped, so the
    // parameter takes its default.
    const std::array expected {
        Expected { "grit", 1.0f },    Expected { "in_gain", 0.0f },   Expected { "lint", 0.33f },
        Expected { "dry_wet", 0.0f }, Expected { "character", 0.5f }, Expected { "out_gain", 0.5f },
        Expected { "bypass", 1.0f },  Expected { "speaker", 0.0f },   Expected { "auto_gain", 0.0f },
    };

    EXPECT_EQ (presets().getCurrentPreset(), "Wild");

    for (const auto& e : expected)
        EXPECT_NEAR (value (e.id), e.value, valueTolerance) << e.id;
}

// The parameter state takes a parameter's value from every child that carries its id,
// whatever that child's type, the last one winning: a value that is not finite must not
// get in that way.
TEST_F (DamagedPresetFileTest, NonFiniteValueInAChildOfAnotherTypeIsDropped)
{
    writeFile ("Stray.preset", "<PARAMS presetName=\"Stray\"><Other id=\"character\" value=\"nan\"/>"
                               "<Other id=\"out_gain\" value=\"-inf\"/><Other id=\"grit\" value=\"0.2\"/></PARAMS>");
    setValue ("character", 0.9f);
    setValue ("out_gain", 0.9f);

    presets().loadPreset ("Stray");

    EXPECT_NEAR (value ("character"), 0.5f, valueTolerance);
    EXPECT_NEAR (value ("out_gain"), 0.5f, valueTolerance);
    EXPECT_NEAR (value ("grit"), 0.2f, valueTolerance);
}

TEST_F (DamagedPresetFileTest, OddButWellFormedDocumentStillLoads)
{
    // A byte order mark, comments, stray text, an unknown child nested a few levels deep
    // and escaped text: nothing a real preset holds, all of it legal.
    writeFile ("Odd.preset", "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<!-- edited by hand -->\r\n"
                             "<PARAMS presetName=\"Tom &amp; Jerry\">stray text"
                             "<Extra><Extra><Extra><Extra/></Extra></Extra></Extra>"
                             "<PARAM id=\"grit\" value=\"0.2\"/></PARAMS>");

    presets().loadPreset ("Odd");

    EXPECT_NEAR (value ("grit"), 0.2f, valueTolerance);
    EXPECT_TRUE (stateTree().getChildWithName ("Extra").isValid());
}
