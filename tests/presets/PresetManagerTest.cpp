/*
 * Tests PresetManager on the fixture's processor: listing the preset folder, ordering names with
 * factory presets first, loading, saving, deleting, stepping through presets, and keeping the
 * current name across a host's state restore. Tests reach the preset folder through folder() and
 * the parameter state through stateTree(), value() and setValue(), and they write preset files
 * with writeFile and presetText. Many tests copy the whole state tree first and compare it
 * afterwards, which shows that a refused operation left every parameter and property as it was.
 * Empty names, names that would lead out of the folder, and entries that are folders are tested
 * against load, save and delete.
 */
#include "tests/presets/PresetTestFixture.h"

#include <array>
#include <set>

namespace
{
// Keeps the commas of a list of names away from the test macros.
juce::StringArray namesOf (std::initializer_list<const char*> names) { return juce::StringArray (names); }

// Turns the names from index from onward into a set. Part of a listing whose order the file system
// decides can then be compared without depending on that order.
std::set<juce::String> asSet (const juce::StringArray& names, int from)
{
    return { names.begin() + from, names.end() };
}
} // namespace

using PresetManagerTest = PresetTestFixture;

// The factory names are moved to the front in their own fixed order and counted, and every other
// name keeps its listed order. In "duplicates", the list zeta, Default, zeta, Default becomes
// Default, zeta, zeta with a count of 1, so a repeated factory name appears once while a repeated
// user name stays twice.
TEST (PresetOrder, FactoryNamesComeFirstInTheirOwnOrderMatchedCaseSensitively)
{
    struct Case
    {
        const char* label;
        juce::StringArray listed;
        juce::StringArray expected;
        int numFactoryPresets;
    };

    // In "case differs", "default" and "JANGLER" differ from factory names only in case, so they
    // count as user presets and keep their places.
    const std::array cases {
        Case { "mixed listing", namesOf ({ "Jangler", "zeta", "Default", "alpha" }),
               namesOf ({ "Default", "Jangler", "zeta", "alpha" }), 2 },
        Case { "case differs", namesOf ({ "default", "JANGLER", "b" }), namesOf ({ "default", "JANGLER", "b" }), 0 },
        Case { "all eight reversed",
               namesOf ({ "x", "Live Footage, 2007", "Wonky Fuzz Pedal", "Dinged Up", "Practice Space Demo", "Jangler",
                          "Parallel Punch Up", "Barely There", "Default" }),
               namesOf ({ "Default", "Barely There", "Parallel Punch Up", "Jangler", "Practice Space Demo", "Dinged Up",
                          "Wonky Fuzz Pedal", "Live Footage, 2007", "x" }),
               8 },
        Case { "duplicates", namesOf ({ "zeta", "Default", "zeta", "Default" }),
               namesOf ({ "Default", "zeta", "zeta" }), 1 },
        Case { "nothing", {}, {}, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto list = PresetManager::orderPresetNames (c.listed);
        EXPECT_EQ (list.names, c.expected);
        EXPECT_EQ (list.numFactoryPresets, c.numFactoryPresets);
    }
}

TEST_F (PresetManagerTest, ConstructionCreatesTheMissingFolderAndStartsAtDefault)
{
    EXPECT_TRUE (folder().isDirectory());
    EXPECT_EQ (presets().getCurrentPreset(), "Default");
}

TEST_F (PresetManagerTest, ListingTakesOnlyPresetFilesOfTheFolderFactoryPresetsFirst)
{
    // Only files directly in the folder whose names end in the lowercase ".preset" count. The text
    // and xml files, the file inside Sub and Loud.PRESET must all be left out.
    for (const auto* fileName :
         { "Jangler.preset", "zeta.preset", "Default.preset", "alpha.preset", "default.preset", "Mix.alt.preset",
           ".preset", "ui_settings.xml", "notes.txt", "Sub/Inner.preset", "Loud.PRESET" })
    {
        folder().getChildFile (fileName).create();
    }

    // A directory whose name ends in .preset is not a preset file and must not be listed.
    folder().getChildFile ("Folder.preset").createDirectory();

    const auto list = presets().getAllPresets();

    // The folder listing comes in the file system's order: only the factory part is fixed.
    // File names are case-sensitive here, so Loud.PRESET is no preset file.
    ASSERT_EQ (list.numFactoryPresets, 2);
    // The seven names are the two factory names plus the five names in the set. "Mix.alt" keeps
    // its inner dot, and a file named only ".preset" is listed under that full name rather than as
    // an empty name.
    ASSERT_EQ (list.names.size(), 7);
    EXPECT_EQ (list.names[0], "Default");
    EXPECT_EQ (list.names[1], "Jangler");
    EXPECT_EQ (asSet (list.names, 2), (std::set<juce::String> { "zeta", "alpha", "default", "Mix.alt", ".preset" }));
}

TEST_F (PresetManagerTest, EmptyOrMissingFolderListsNothingAndStepsNowhere)
{
    // The same checks run first with an empty folder and then with the folder removed. Both
    // stepping calls return -1 and change neither the tree nor the current name.
    for (const bool removeFolder : { false, true })
    {
        SCOPED_TRACE (removeFolder ? "missing folder" : "empty folder");

        if (removeFolder)
            folder().deleteRecursively();

        const auto treeBefore = stateTree();
        const auto list = presets().getAllPresets();

        EXPECT_TRUE (list.names.isEmpty());
        EXPECT_EQ (list.numFactoryPresets, 0);
        EXPECT_EQ (presets().loadNextPreset(), -1);
        EXPECT_EQ (presets().loadPreviousPreset(), -1);
        EXPECT_EQ (stateTree(), treeBefore);
        EXPECT_EQ (presets().getCurrentPreset(), "Default");
    }
}

TEST_F (PresetManagerTest, FolderBlockedByAFileListsNothingAndSavesFailQuietly)
{
    // The processor is dropped first, so that a new one is built while a plain file takes up the
    // folder's path.
    processor.reset();
    folder().deleteRecursively();
    ASSERT_TRUE (folder().replaceWithText ("not a folder"));

    processor = std::make_unique<TarnwickAudioProcessor>();
    // The save cannot write into a file, so the listing stays empty and the blocking file keeps
    // its text.
    presets().savePreset ("Brass");

    EXPECT_TRUE (presets().getAllPresets().names.isEmpty());
    EXPECT_EQ (folder().loadFileAsString(), "not a folder");
    EXPECT_EQ (presets().getCurrentPreset(), "Brass"); // the name is set before the write fails
}

TEST_F (PresetManagerTest, LoadTakesTheNameItWasLoadedUnderAndTheStoredValues)
{
    writeFile ("Jangler.preset",
               "<PARAMS presetName=\"Something Else\" pluginVersion=\"1.0.0\">"
               "<PARAM id=\"grit\" value=\"0.2\"/><PARAM id=\"bypass\" value=\"1.0\"/>"
               "<PARAM id=\"auto_gain\" value=\"0.0\"/><PARAM id=\"speaker\" value=\"1.0\"/></PARAMS>");
    // "lint" is missing from the file below, so the value set here must survive the load.
    setValue ("lint", 0.7f);

    presets().loadPreset ("Jangler");

    EXPECT_EQ (presets().getCurrentPreset(), "Jangler");
    // The tree's presetName is overwritten with the name used to load the preset, not the
    // "Something Else" stored in the file.
    EXPECT_EQ (stateTree()["presetName"].toString(), "Jangler");
    EXPECT_NEAR (value ("grit"), 0.2f, valueTolerance);
    EXPECT_EQ (value ("bypass"), 1.0f);
    EXPECT_EQ (value ("auto_gain"), 0.0f);
    EXPECT_EQ (value ("speaker"), 1.0f);
    EXPECT_NEAR (value ("lint"), 0.7f, valueTolerance); // not in the file: keeps its value

    // Parameters that the file lacks follow the stored ones, in ascending order.
    juce::StringArray childIds;

    // Iterating the tree gives its children in their stored order. The order is checked here
    // because the loaded file decides where its parameters go.
    for (const auto& child : stateTree())
        childIds.add (child["id"].toString());

    EXPECT_EQ (childIds, namesOf ({ "grit", "bypass", "auto_gain", "speaker", "character", "dry_wet", "in_gain", "lint",
                                    "out_gain" }));
}

TEST_F (PresetManagerTest, LoadAcceptsAnotherRootTypeAndLaterSavesWriteIt)
{
    // The root element here is not PARAMS and carries no pluginVersion.
    writeFile ("Odd.preset", "<SOMETHING presetName=\"Odd\"><PARAM id=\"grit\" value=\"0.3\"/></SOMETHING>");

    presets().loadPreset ("Odd");
    presets().savePreset ("Again");

    // The loaded root type stays in the tree, so the next save writes SOMETHING under the new
    // name.
    EXPECT_TRUE (stateTree().hasType ("SOMETHING"));
    EXPECT_NEAR (value ("grit"), 0.3f, valueTolerance);
    EXPECT_TRUE (
        folder().getChildFile ("Again.preset").loadFileAsString().contains ("<SOMETHING presetName=\"Again\""));
}

TEST_F (PresetManagerTest, LoadOfAMissingPresetOrAFolderChangesNothing)
{
    // A directory named Folder.preset sits where a file for the name "Folder" would be.
    folder().getChildFile ("Folder.preset").createDirectory();
    const auto treeBefore = stateTree();

    for (const auto* name : { "Nowhere", "Folder" })
    {
        // Neither name has a readable file, so the tree and the current name must stay as they
        // were.
        presets().loadPreset (name);
        EXPECT_EQ (stateTree(), treeBefore) << name;
        EXPECT_EQ (presets().getCurrentPreset(), "Default") << name;
    }
}

TEST_F (PresetManagerTest, SaveWritesTheWholeStateInJucesTextFormat)
{
    // A freshly built processor is saved, so every value below is the tree's starting value and
    // the children come in ascending id order.
    presets().savePreset ("Brass");

    EXPECT_EQ (presets().getCurrentPreset(), "Brass");
    // JUCE's XML text output is expected here: an XML header, a blank line, two-space indents and
    // CRLF line endings.
    EXPECT_EQ (folder().getChildFile ("Brass.preset").loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
               "\r\n"
               "<PARAMS presetName=\"Brass\" pluginVersion=\"1.0.0\">\r\n"
               "  <PARAM id=\"auto_gain\" value=\"1.0\"/>\r\n"
               "  <PARAM id=\"bypass\" value=\"0.0\"/>\r\n"
               "  <PARAM id=\"character\" value=\"0.5\"/>\r\n"
               "  <PARAM id=\"dry_wet\" value=\"1.0\"/>\r\n"
               "  <PARAM id=\"grit\" value=\"0.5\"/>\r\n"
               "  <PARAM id=\"in_gain\" value=\"0.5\"/>\r\n"
               "  <PARAM id=\"lint\" value=\"0.5\"/>\r\n"
               "  <PARAM id=\"out_gain\" value=\"0.5\"/>\r\n"
               "  <PARAM id=\"speaker\" value=\"0.0\"/>\r\n"
               "</PARAMS>\r\n");
}

TEST_F (PresetManagerTest, SaveWrapsAttributesPastSixtyColumnsAndEscapesTheName)
{
    const juce::String name ("A \"quoted\" & rather long name for a preset, 2026");

    presets().savePreset (name);

    const auto text = folder().getChildFile (name + ".preset").loadFileAsString();
    // The opening tag would run past 60 columns, so the second attribute moves to its own line,
    // indented 8 spaces to line up after "<PARAMS ". The quote and ampersand in the name are
    // written as entities.
    EXPECT_TRUE (
        text.contains ("\r\n<PARAMS presetName=\"A &quot;quoted&quot; &amp; rather long name for a preset, 2026\"\r\n"
                       "        pluginVersion=\"1.0.0\">\r\n"))
        << text;

    // Loading under the same name reads the escaped file back, which shows that the name survives
    // the round trip.
    presets().loadPreset (name);
    EXPECT_EQ (presets().getCurrentPreset(), name);
    EXPECT_TRUE (presets().getAllPresets().names.contains (name));
}

TEST_F (PresetManagerTest, SaveReplacesAnExistingPresetAndLeavesNoOtherFile)
{
    // The file starts with grit 0.2. The save writes 0.8, and then grit is changed to 0.3, so a
    // reload of 0.8 shows that the save replaced the old contents.
    writeFile ("Brass.preset", presetText (0.2f));
    setValue ("grit", 0.8f);

    presets().savePreset ("Brass");
    setValue ("grit", 0.3f);
    presets().loadPreset ("Brass");

    EXPECT_NEAR (value ("grit"), 0.8f, valueTolerance);
    EXPECT_EQ (presets().getAllPresets().names, namesOf ({ "Brass" }));
    // A single entry in the folder shows that the save left no second file behind.
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetManagerTest, EmptyNameChangesNothing)
{
    // ".preset" is the file that an empty name joined to the folder would give.
    writeFile (".preset", presetText (0.9f));
    const auto treeBefore = stateTree();

    // An empty name must change nothing in any of the three operations, even though a file named
    // ".preset" exists.
    presets().loadPreset ({});
    presets().savePreset ({});
    presets().deletePreset ({});

    EXPECT_EQ (stateTree(), treeBefore);
    EXPECT_EQ (presets().getCurrentPreset(), "Default");
    // The planted file keeps its text, so neither the save nor the delete reached it.
    EXPECT_EQ (folder().getChildFile (".preset").loadFileAsString(), juce::String (presetText (0.9f)));
    EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetManagerTest, DeleteEmptiesTheCurrentNameWhicheverPresetGoes)
{
    writeFile ("Other.preset", presetText (0.2f));
    // Brass becomes current, but Other is the preset deleted below.
    presets().savePreset ("Brass");
    setValue ("grit", 0.6f);

    presets().deletePreset ("Other");

    EXPECT_FALSE (folder().getChildFile ("Other.preset").exists());
    EXPECT_TRUE (folder().getChildFile ("Brass.preset").existsAsFile());
    // The current name is emptied although Brass, the current preset, still exists.
    EXPECT_EQ (presets().getCurrentPreset(), "");
    // Deleting touches no parameter: grit keeps the 0.6 set after the save.
    EXPECT_NEAR (value ("grit"), 0.6f, valueTolerance);
}

TEST_F (PresetManagerTest, DeleteOfAMissingPresetOrAFolderChangesNothing)
{
    folder().getChildFile ("Folder.preset").createDirectory();

    for (const auto* name : { "Nowhere", "Folder" })
    {
        presets().deletePreset (name);
        EXPECT_EQ (presets().getCurrentPreset(), "Default") << name;
    }

    // A delete of "Folder" must not remove the directory that has a preset's file name.
    EXPECT_TRUE (folder().getChildFile ("Folder.preset").isDirectory());
}

TEST_F (PresetManagerTest, NextAndPreviousStepThroughTheListAndWrapAround)
{
    // Factory names make the listing order fixed: Default, Barely There, Jangler.
    writeFile ("Default.preset", presetText (0.1f));
    writeFile ("Barely There.preset", presetText (0.2f));
    writeFile ("Jangler.preset", presetText (0.3f));

    struct Case
    {
        const char* current;
        bool next;
        int expectedIndex;
        const char* expectedName;
        float expectedGrit;
    };

    // A step wraps around the three presets. From Jangler at index 2, next gives index 0. From
    // Default at index 0, previous gives index 2. A current name that is not listed, or is empty,
    // steps to the first preset on next and to the last preset on previous.
    const std::array cases {
        Case { "Jangler", true, 0, "Default", 0.1f },
        Case { "Default", false, 2, "Jangler", 0.3f },
        Case { "Barely There", true, 2, "Jangler", 0.3f },
        Case { "Barely There", false, 0, "Default", 0.1f },
        Case { "Not Listed", true, 0, "Default", 0.1f },
        Case { "Not Listed", false, 2, "Jangler", 0.3f },
        Case { "", true, 0, "Default", 0.1f },
        Case { "", false, 2, "Jangler", 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.current) + (c.next ? " next" : " previous"));
        // Writing presetName into the tree makes that name current without loading any file.
        stateTree().setProperty ("presetName", c.current, nullptr);
        // Grit is set to 0.9 before each step, a value no file holds, so the expected grit shows
        // that the step really loaded the file.
        setValue ("grit", 0.9f);

        const auto index = c.next ? presets().loadNextPreset() : presets().loadPreviousPreset();

        EXPECT_EQ (index, c.expectedIndex);
        EXPECT_EQ (presets().getCurrentPreset(), c.expectedName);
        EXPECT_NEAR (value ("grit"), c.expectedGrit, valueTolerance);
    }
}

TEST_F (PresetManagerTest, NextAndPreviousReloadASinglePresetThatIsCurrent)
{
    writeFile ("Solo.preset", presetText (0.4f));
    presets().loadPreset ("Solo");

    for (const bool next : { true, false })
    {
        setValue ("grit", 0.9f);
        // With one preset, both directions return index 0 and reload it, which brings grit back
        // from 0.9 to 0.4.
        EXPECT_EQ (next ? presets().loadNextPreset() : presets().loadPreviousPreset(), 0);
        EXPECT_EQ (presets().getCurrentPreset(), "Solo");
        EXPECT_NEAR (value ("grit"), 0.4f, valueTolerance);
    }
}

TEST_F (PresetManagerTest, NamesThatLeaveTheFolderAreIgnored)
{
    folder().getChildFile ("Sub").createDirectory();
    const auto planted = presetText (0.9f);

    // An absolute name inside this test process's own folders, so that no other process sees it.
    const auto absoluteName = folder().getSiblingFile ("Absolute").getFullPathName();

    // A parent step, a subfolder, a backslash and an absolute path are tried in turn. joining an
    // absolute name with getChildFile gives that path itself, here a sibling of the folder.
    for (const auto& name :
         { juce::String ("../Escaped"), juce::String ("Sub/Inner"), juce::String ("Back\\slash"), absoluteName })
    {
        SCOPED_TRACE (name);

        // A preset where joining the name to the folder unchecked would lead.
        const auto target = folder().getChildFile (name + ".preset");
        ASSERT_TRUE (target.replaceWithData (planted.data(), planted.size()));
        const auto treeBefore = stateTree();

        presets().loadPreset (name);
        EXPECT_EQ (stateTree(), treeBefore);

        presets().savePreset (name);
        // Neither call may follow the name: the save must not overwrite the planted file and the
        // delete must not remove it.
        presets().deletePreset (name);

        EXPECT_EQ (presets().getCurrentPreset(), "Default");
        // The planted file still holds its text, so none of the three operations reached it.
        EXPECT_EQ (target.loadFileAsString(), juce::String (planted));
        // The planted file is removed, so that nothing is left behind for the next name or outside
        // the folder.
        target.deleteFile();
    }
}

TEST_F (PresetManagerTest, EveryListedPresetLoadsStepsSavesAndDeletes)
{
    struct Case
    {
        const char* fileName;
        const char* listedAs; // nullptr: the name is one that no operation takes
    };

    // Dots alone name files inside the folder, since the extension follows them. A
    // backslash is no separator here, yet the operations refuse it as they must elsewhere.
    const std::array cases {
        Case { "Plain.preset", "Plain" },
        Case { "..preset", "." },
        Case { "...preset", ".." },
        Case { "Back\\slash.preset", nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.fileName);
        // Each case starts from an empty folder that holds only its own file.
        folder().deleteRecursively();
        folder().createDirectory();
        writeFile (c.fileName, presetText (0.3f));
        // The current name is reset, since the previous case's delete emptied it.
        stateTree().setProperty ("presetName", "Default", nullptr);
        const auto file = folder().getChildFile (c.fileName);
        ASSERT_TRUE (file.existsAsFile());

        // The backslash file lies in the folder but is never listed, so even stepping finds
        // nothing and returns -1.
        if (c.listedAs == nullptr)
        {
            EXPECT_TRUE (presets().getAllPresets().names.isEmpty());
            EXPECT_EQ (presets().loadNextPreset(), -1);
            continue;
        }

        const juce::String name (c.listedAs);
        // "..preset" is listed as "." and "...preset" as "..", and the whole chain of operations
        // below works with those names.
        EXPECT_EQ (presets().getAllPresets().names, juce::StringArray (name));

        presets().loadPreset (name);
        EXPECT_EQ (presets().getCurrentPreset(), name);
        EXPECT_NEAR (value ("grit"), 0.3f, valueTolerance);

        setValue ("grit", 0.9f);
        EXPECT_EQ (presets().loadNextPreset(), 0);
        EXPECT_NEAR (value ("grit"), 0.3f, valueTolerance) << "stepping reloads the only preset";

        setValue ("grit", 0.6f);
        presets().savePreset (name);
        EXPECT_TRUE (file.loadFileAsString().contains ("presetName=\"" + name + "\"")) << "saved over its own file";
        // The save writes back to the same file, so the folder still holds only one entry.
        EXPECT_EQ (folder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        presets().deletePreset (name);
        EXPECT_FALSE (file.exists());
        // Deleting the listed name removes the file and empties the current name.
        EXPECT_EQ (presets().getCurrentPreset(), "");
    }
}

TEST_F (PresetManagerTest, NameStartingWithTildeStaysInTheFolder)
{
    presets().savePreset ("~Warm");

    // Not getChildFile: it would take "~Warm.preset" for a path in a home folder.
    EXPECT_TRUE (juce::File (folder().getFullPathName() + "/~Warm.preset").existsAsFile());
    // The listing gives the name back with its tilde.
    EXPECT_EQ (presets().getAllPresets().names, namesOf ({ "~Warm" }));
}

TEST_F (PresetManagerTest, HostStateRestoreRebindsTheCurrentPresetToTheNewTree)
{
    // A second processor saves Brass and then exports its state as a host would store it.
    TarnwickAudioProcessor source;
    source.getPresetManager().savePreset ("Brass");
    juce::MemoryBlock hostState;
    source.getStateInformation (hostState);

    // The fixture's processor restores that state, which brings Brass back as its current name.
    processor->setStateInformation (hostState.getData(), static_cast<int> (hostState.getSize()));
    EXPECT_EQ (presets().getCurrentPreset(), "Brass");

    // Bound to the restored tree, not to the one it replaced.
    presets().savePreset ("After Restore");
    // The save writes its name into the tree that stateTree() now returns, so the manager follows
    // the restored tree.
    EXPECT_EQ (stateTree()["presetName"].toString(), "After Restore");

    juce::MemoryOutputStream nameless;
    // A bare PARAMS tree without a presetName property is restored, and it must leave the current
    // name empty rather than keep "After Restore".
    juce::ValueTree ("PARAMS").writeToStream (nameless);
    processor->setStateInformation (nameless.getData(), static_cast<int> (nameless.getDataSize()));
    EXPECT_EQ (presets().getCurrentPreset(), "");
}
