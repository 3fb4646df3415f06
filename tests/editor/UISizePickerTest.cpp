/*
 * Tests a picker whose combo box offers three UI sizes, sets the process-wide desktop scale from
 * the chosen id and keeps that id in a small XML settings file inside the preset folder. The
 * fixture deletes the folder, then builds a processor (which recreates it), a bare editor and a
 * picker, so the settings file is absent at the start of every test. Tests make choices through
 * the box with synchronous notification and compare the file byte for byte. Because the scale is
 * global and the folder is shared, TearDown restores write permission, destroys the objects,
 * deletes the folder and resets the scale to 1.
 */
#include "editor/UISizePicker.h"
#include "editor/TaLookAndFeel.h"
#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetManager.h"
#include "tests/editor/GuiTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The exact bytes expected when medium (id 3) is saved, CRLF line ends included, so any change in
// the written format fails these tests.
const std::string mediumDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ui_size ui_size=\"3\"/>\r\n";
const std::string smallDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ui_size ui_size=\"2\"/>\r\n";

// The picker only needs an editor to be built on; it uses nothing of it.
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner) {}
};

// The scale is one desktop-wide value, so it outlives a picker and carries between cases unless
// reset.
float globalScale() { return juce::Desktop::getInstance().getGlobalScaleFactor(); }

// Root ignores permission bits, so the read-only and unreadable cases cannot be provoked when this
// is true.
bool runningAsRoot() { return geteuid() == 0; }
} // namespace

/** A picker in an editor over a preset folder that is empty at the start of every test. */
class UISizePickerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what a crashed earlier run may have left, before the processor recreates the
        // folder.
        folder().deleteRecursively();
        processor = std::make_unique<TarnwickAudioProcessor>(); // creates the folder
        editor = std::make_unique<BareEditor> (*processor);
        picker = makePicker();
    }

    void TearDown() override
    {
        // Recursive, because a test may have made the folder read-only; without this the delete
        // below could fail and the next SetUp would inherit the state.
        folder().setReadOnly (false, true);
        // Reverse order of construction: the picker is built on the editor and the editor on the
        // processor.
        picker.reset();
        editor.reset();
        processor.reset();
        folder().deleteRecursively();
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
    }

    static const juce::File& folder() { return PresetManager::presetDirectory(); }
    static const juce::File& settings() { return UISizePicker::uiSettingsFile(); }

    std::unique_ptr<UISizePicker> makePicker()
    {
        auto newPicker = std::make_unique<UISizePicker> (*editor);
        // The test that checks the box fills the picker relies on these bounds.
        newPicker->setBounds (0, 0, 106, 19);
        return newPicker;
    }

    // Takes the box to be child 0; the cast to a reference throws std::bad_cast if it is not a
    // ComboBox.
    static juce::ComboBox& box (UISizePicker& p) { return dynamic_cast<juce::ComboBox&> (*p.getChildComponent (0)); }
    juce::ComboBox& box() { return box (*picker); }

    /** Chooses as the user does, through the box, which notifies the picker. */
    void choose (int sizeId) { box().setSelectedId (sizeId, juce::sendNotificationSync); }

    /** A new picker, loaded from a settings file of these bytes, at a scale of 1 before. */
    std::unique_ptr<UISizePicker> loadFrom (const std::string& content)
    {
        writeSettings (content);
        // Resetting first means any scale checked afterwards comes from this load, not from an
        // earlier case.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        auto loaded = makePicker();
        loaded->loadSavedUiSize();
        return loaded;
    }

    /** Writes the bytes as they are; no bytes make an empty file. */
    static void writeSettings (const std::string& bytes)
    {
        // Removes a folder or pipe at the path as well, so the file is always rewritten as a plain
        // file.
        settings().deleteRecursively();
        ASSERT_TRUE (settings().create().wasOk());
        ASSERT_TRUE (settings().appendData (bytes.data(), bytes.size()));
    }

    static std::string settingsBytes()
    {
        juce::MemoryBlock bytes;
        settings().loadFileAsData (bytes);
        // The "folder gone" case expects this to read as an empty string when no file exists.
        return bytes.toString().toStdString();
    }

    std::unique_ptr<TarnwickAudioProcessor> processor;
    std::unique_ptr<BareEditor> editor;
    std::unique_ptr<UISizePicker> picker;
};

// Ids run 2 to 4 in box order; an id of 0 means no selection, so nothing is chosen until
// loadSavedUiSize runs.
TEST_F (UISizePickerTest, OffersThreeSizesAndSelectsNothingBeforeLoading)
{
    ASSERT_EQ (box().getNumItems(), 3);
    const std::array<std::pair<int, const char*>, 3> items {
        { { 2, "UI Small" }, { 3, "UI Medium" }, { 4, "UI Large" } }
    };

    for (size_t i = 0; i < items.size(); ++i)
    {
        EXPECT_EQ (box().getItemId ((int) i), items[i].first);
        EXPECT_EQ (box().getItemText ((int) i), items[i].second);
    }

    EXPECT_EQ (box().getSelectedId(), 0);
    EXPECT_EQ (box().getBounds(), picker->getLocalBounds()) << "the box fills the picker";
    EXPECT_FALSE (settings().exists()) << "building the picker writes nothing";
}

TEST_F (UISizePickerTest, FirstRunSelectsMediumScalesByOnePointZeroOneAndWritesTheFile)
{
    picker->loadSavedUiSize();

    EXPECT_EQ (box().getText(), "UI Medium");
    EXPECT_FLOAT_EQ (globalScale(), 1.01f);
    EXPECT_EQ (settingsBytes(), mediumDocument);
}

TEST_F (UISizePickerTest, ChoosingASizeScalesAndRewritesTheWholeFile)
{
    picker->loadSavedUiSize();

    // Medium is already selected after loading, so the list starts elsewhere and each id differs
    // from the one before it, which keeps every choose a real change.
    const std::array<std::pair<int, float>, 3> sizes { { { 4, 1.3f }, { 2, 0.75f }, { 3, 1.01f } } };

    for (const auto& [sizeId, scale] : sizes)
    {
        SCOPED_TRACE (sizeId);
        choose (sizeId);
        EXPECT_FLOAT_EQ (globalScale(), scale);
        EXPECT_EQ (settingsBytes(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<ui_size ui_size=\""
                                        + std::to_string (sizeId) + "\"/>\r\n");

        // A later editor comes up at the size chosen here.
        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
        // A second picker reads the file the first one just wrote, proving the choice persists.
        auto later = makePicker();
        later->loadSavedUiSize();
        EXPECT_EQ (box (*later).getSelectedId(), sizeId);
        EXPECT_FLOAT_EQ (globalScale(), scale);
    }
}

// The ui_size attribute is read whatever the root is named; a leading number counts (" 2px" gives
// 2); an id outside 2 to 4, text or a value outside int range selects nothing but still scales to
// 1.01; none of these files is rewritten.
TEST_F (UISizePickerTest, StoredFileDecidesTheSizeWithoutBeingRewritten)
{
    struct Case
    {
        const char* label;
        std::string content;
        int selectedId;
        float scale;
    };

    const auto document = [] (const std::string& element)
    { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n" + element + "\r\n"; };

    const std::array cases {
        Case { "small", smallDocument, 2, 0.75f },
        Case { "other root", document ("<settings ui_size=\"4\"/>"), 4, 1.3f },
        Case { "no declaration", "<ui_size ui_size=\"4\"/>", 4, 1.3f },
        Case { "leading number", document ("<ui_size ui_size=\" 2px\"/>"), 2, 0.75f },
        Case { "no attribute", document ("<ui_size/>"), 0, 1.01f },
        Case { "wrong root, no attribute", document ("<PARAMS presetName=\"x\"/>"), 0, 1.01f },
        Case { "no number", document ("<ui_size ui_size=\"large\"/>"), 0, 1.01f },
        Case { "unknown id", document ("<ui_size ui_size=\"7\"/>"), 0, 1.01f },
        Case { "most negative int", document ("<ui_size ui_size=\"-2147483648\"/>"), 0, 1.01f },
        Case { "beyond an int", document ("<ui_size ui_size=\"4294967298\"/>"), 0, 1.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto loaded = loadFrom (c.content);

        EXPECT_EQ (box (*loaded).getSelectedId(), c.selectedId);
        EXPECT_FLOAT_EQ (globalScale(), c.scale);
        EXPECT_EQ (settingsBytes(), c.content) << "loading writes nothing";
    }
}

// Content that does not parse as a whole document is treated like a missing file: medium is
// selected and the default file replaces it. The 2 MiB case is well-formed yet is still expected
// to fall back.
TEST_F (UISizePickerTest, SettingsThatAreNoWholeXmlCountAsAbsent)
{
    struct Case
    {
        const char* label;
        std::string content;
    };

    const std::array cases {
        Case { "empty", "" },
        Case { "not XML", "ui_size=2\n" },
        Case { "cut short", smallDocument.substr (0, smallDocument.size() - 6) },
        Case { "binary", std::string ("\x00\xff\xfe<\x01", 5) },
        Case { "entity bomb", "<!DOCTYPE x [<!ENTITY a \"aaaaaaaa\">]><ui_size ui_size=\"2\" x=\"&a;&a;\"/>" },
        Case { "huge", "<ui_size ui_size=\"2\" pad=\"" + std::string (2 * 1024 * 1024, 'p') + "\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto loaded = loadFrom (c.content);

        EXPECT_EQ (box (*loaded).getSelectedId(), 3);
        EXPECT_FLOAT_EQ (globalScale(), 1.01f);
        EXPECT_EQ (settingsBytes(), mediumDocument) << "replaced by the default";
    }
}

TEST_F (UISizePickerTest, FolderOrPipeInPlaceOfTheFileNeitherBlocksNorLosesItsContent)
{
    // A child created under the settings path makes that path a directory.
    ASSERT_TRUE (settings().getChildFile ("keep.txt").create().wasOk());

    picker->loadSavedUiSize();
    EXPECT_EQ (box().getSelectedId(), 3);
    EXPECT_FLOAT_EQ (globalScale(), 1.01f);
    choose (4);
    EXPECT_FLOAT_EQ (globalScale(), 1.3f) << "the choice applies though it cannot be saved";
    EXPECT_TRUE (settings().getChildFile ("keep.txt").existsAsFile()) << "the folder is left as it was";

    settings().deleteRecursively();
    // Replaces the folder with a named pipe that only this user may open.
    ASSERT_EQ (mkfifo (settings().getFullPathName().toRawUTF8(), 0600), 0);

    // Opening a pipe for reading would wait for a writer that never comes.
    auto loaded = makePicker();
    loaded->loadSavedUiSize();
    // Reaching this line shows loading returned instead of blocking; it falls back to medium.
    EXPECT_EQ (box (*loaded).getSelectedId(), 3);
}

TEST_F (UISizePickerTest, FailedWriteKeepsTheChoiceAndTheEarlierFile)
{
    struct Case
    {
        const char* label;
        std::function<bool()> breakFolder; // false when this user can write anyway
        std::string fileAfterwards;
    };

    // With a read-only folder the earlier small file must survive; with the folder deleted no file
    // may appear, so the expected bytes are empty.
    const std::array cases {
        Case { "folder read-only", [] { return folder().setReadOnly (true) && ! runningAsRoot(); }, smallDocument },
        Case { "folder gone", [] { return folder().deleteRecursively(); }, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Undoes the previous case's damage before writing the starting file again.
        folder().setReadOnly (false);
        folder().createDirectory();
        writeSettings (smallDocument);
        picker->loadSavedUiSize();

        // The case is skipped when the folder cannot be broken, for example when root can still
        // write.
        if (! c.breakFolder())
            continue;

        choose (4);
        EXPECT_FLOAT_EQ (globalScale(), 1.3f);
        EXPECT_EQ (settingsBytes(), c.fileAfterwards);
        // One entry means only the settings file remains; a leftover temporary file would raise
        // the count.
        EXPECT_EQ (folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(),
                   c.fileAfterwards.empty() ? 0 : 1)
            << "no temporary file is left behind";
    }
}

TEST_F (UISizePickerTest, UnreadableFileCountsAsAbsent)
{
    if (runningAsRoot())
        GTEST_SKIP() << "root reads any file";

    writeSettings (smallDocument);
    // Mode 0 takes every permission away, so a non-root user cannot read the file.
    ASSERT_EQ (chmod (settings().getFullPathName().toRawUTF8(), 0), 0);

    picker->loadSavedUiSize();
    EXPECT_EQ (box().getSelectedId(), 3);
    EXPECT_FLOAT_EQ (globalScale(), 1.01f);
}

// Saving changes only the ui_size attribute; the other attribute and the child element must
// survive.
TEST_F (UISizePickerTest, SavingKeepsWhateverElseTheFileHeld)
{
    writeSettings ("<ui_size ui_size=\"2\" theme=\"dark\"><window x=\"10\"/></ui_size>");
    picker->loadSavedUiSize();
    choose (4);

    const auto xml = juce::XmlDocument::parse (settings());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ui_size");
    EXPECT_EQ (xml->getStringAttribute ("ui_size"), "4");
    EXPECT_EQ (xml->getStringAttribute ("theme"), "dark");
    ASSERT_NE (xml->getChildByName ("window"), nullptr);
    EXPECT_EQ (xml->getChildByName ("window")->getStringAttribute ("x"), "10");
}

TEST_F (UISizePickerTest, DrawsTheChosenSizeInTheEditorsLook)
{
    TaLookAndFeel look;
    editor->setLookAndFeel (&look);
    editor->addAndMakeVisible (*picker);
    picker->loadSavedUiSize();

    const auto image = GuiTesting::render (*picker, "UISizePicker");
    // A pixel inside the box showing the look's background colour shows the picker draws with the
    // editor's look and feel once it is a child.
    EXPECT_EQ (image.getPixelAt (3, 3), look.findColour (juce::ComboBox::backgroundColourId));

    // Detached before the local look and feel is destroyed at the end of scope, since components
    // must not outlive the look they use.
    editor->removeChildComponent (picker.get());
    editor->setLookAndFeel (nullptr);
}
