/*
 * Tests PresetPanel on a real PresetManager from the fixture: where its children sit, what the
 * buttons say, the combo box entries and their ids, loading by choosing an entry or pressing a
 * step button, the delete confirmation that swaps the panel's controls, and saving through the
 * file chooser dialog. Children are reached by index through Child, so that enum must follow the
 * order in which the panel adds them. Clicks go through triggerClick and then
 * GuiTesting::deliverPendingMessages, so a click's message reaches the panel before the test
 * checks its effect. Tests that drive the save dialog skip themselves when a platform dialog is
 * available.
 */
#include "presets/PresetPanel.h"
#include "editor/TaLookAndFeel.h"
#include "tests/editor/GuiTesting.h"
#include "tests/presets/PresetTestFixture.h"

#include <array>

namespace
{
// The panel's children in the order it adds them, which is also their z-order.
enum Child
{
    saveButton,
    deleteButton,
    previousButton,
    nextButton,
    confirmDeleteButton,
    cancelButton,
    confirmLabel,
    presetList,
    // The count of children, which sizes the table of expected bounds.
    numChildren
};

// The first component of the type inside the parent, at any depth, that the test accepts.
template <typename ComponentType, typename Test>
ComponentType* findInside (juce::Component& parent, Test&& accepts)
{
    for (auto* child : parent.getChildren())
    {
        // Each child is tested before the components inside it, so the search goes depth-first in
        // child order. A child of the wrong type, or one the test rejects, is still searched
        // inside, and nullptr comes back only when nothing matches.
        if (auto* found = dynamic_cast<ComponentType*> (child); found != nullptr && accepts (*found))
            return found;

        if (auto* found = findInside<ComponentType> (*child, accepts))
            return found;
    }

    return nullptr;
}

// The control that shows the open save dialog's file name field.
juce::FileBrowserComponent* findBrowser (juce::Component& parent)
{
    // Any browser is accepted, since the save dialog holds one.
    return findInside<juce::FileBrowserComponent> (parent, [] (auto&) { return true; });
}

// One of the dialog's own buttons, found by the text the user reads on it.
juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    // Only TextButtons are checked, so a button of another kind with the same text is passed over.
    return findInside<juce::TextButton> (parent, [&] (juce::Button& button) { return button.getButtonText() == text; });
}
} // namespace

class PresetPanelTest : public PresetTestFixture
{
protected:
    void SetUp() override
    {
        PresetTestFixture::SetUp();
        // The panel works on the fixture's manager. 209 by 88 is the size at which the bounds test
        // expects its layout.
        panel = std::make_unique<PresetPanel> (presets());
        panel->setBounds (0, 0, 209, 88);
    }

    void TearDown() override
    {
        // A question that a failing save left open would stay modal into the next test.
        juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
        // The panel is destroyed, and then pending messages are delivered, so that none of them
        // reach it or the fixture after the fixture's own teardown.
        panel.reset();
        GuiTesting::deliverPendingMessages();
        PresetTestFixture::TearDown();
    }

    // This relies on the panel having a child at every Child index: the pointer is dereferenced
    // unchecked.
    juce::Component& child (Child which) { return *panel->getChildComponent (which); }
    // A cast of a reference throws std::bad_cast if that child is not a ComboBox.
    juce::ComboBox& box() { return dynamic_cast<juce::ComboBox&> (child (presetList)); }

    /** Clicks as the user does: through the button, whose click reaches the panel as a message. */
    void click (Child which)
    {
        dynamic_cast<juce::Button&> (child (which)).triggerClick();
        GuiTesting::deliverPendingMessages();
    }

    /** Makes a preset file for each name, with a grit that tells them apart. */
    void makePresets (const juce::StringArray& names)
    {
        // Grit goes up by 0.1 per name, so the first file holds 0.1, the second 0.2 and so on.
        float grit = 0.1f;

        for (const auto& name : names)
        {
            writeFile (name + ".preset", presetText (grit));
            grit += 0.1f;
        }
    }

    /** The texts of the box's entries, with "--" for a separator. */
    juce::StringArray entries()
    {
        juce::StringArray texts;

        // The iterator walks only the root menu, not submenus, so each entry and separator appears
        // once, in order.
        for (juce::PopupMenu::MenuItemIterator it (*box().getRootMenu()); it.next();)
            texts.add (it.getItem().isSeparator ? "--" : it.getItem().text);

        return texts;
    }

    /** True in the confirmation face; also checks that no control of the other face shows. */
    bool showsConfirmation()
    {
        // Each control of the normal face must differ in visibility from the confirm button.
        // Exactly one face may show, and a failure is recorded here even when the caller ignores
        // the result.
        for (auto which : { saveButton, deleteButton, previousButton, nextButton, presetList })
            EXPECT_NE (child (which).isVisible(), child (confirmDeleteButton).isVisible());

        return child (confirmDeleteButton).isVisible() && child (cancelButton).isVisible()
               && child (confirmLabel).isVisible();
    }

    /** Clicks "Save", types the name into the dialog that opens and presses the dialog's own
        "Save" or "Cancel", as the user does: the dialog's checks on the name and on an
        existing file run as they do for the user. */
    void saveThroughDialog (const juce::String& typedName, bool confirm)
    {
        GuiTesting::ignoreXErrorsAsHostsDo();
        click (saveButton);
        // The click opens the dialog as the modal component, which is where the dialog is looked
        // up.
        auto* dialog = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (dialog, nullptr) << "the save dialog is open";
        EXPECT_EQ (dialog->getName(), "Please enter the name of the preset to save");
        auto* browser = findBrowser (*dialog);
        ASSERT_NE (browser, nullptr);
        // The dialog must open in the preset folder, so that a typed name lands there.
        EXPECT_EQ (browser->getRoot(), folder()) << "the dialog starts in the preset folder";

        browser->setFileName (typedName);
        auto* dialogButton = findButton (*dialog, confirm ? "Save" : "Cancel");
        ASSERT_NE (dialogButton, nullptr);
        // The dialog's own button is pressed. Its checks on the name run as they do when the user
        // presses it.
        dialogButton->triggerClick();
        // Delivering messages lets the dialog's result reach the panel, which then saves and
        // rebuilds the list.
        GuiTesting::deliverPendingMessages();

        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr)
            << "the dialog closed without asking anything more";
    }

    // The test owns the panel. It is reset in TearDown, or earlier by a test that closes the panel
    // while the dialog is open.
    std::unique_ptr<PresetPanel> panel;
};

TEST_F (PresetPanelTest, ChildrenTakeTheirPlacesAtTheEditorsSize)
{
    // The confirmation face reuses the space of the normal face. The list and the label both start
    // 8 pixels in and are 193 wide, which leaves 209 - 8 - 193 = 8 pixels on the right.
    const std::array<juce::Rectangle<int>, numChildren> expected { {
        { 8, 38, 87, 19 },   // saveButton
        { 8, 61, 87, 19 },   // deleteButton
        { 136, 61, 66, 19 }, // previousButton
        { 136, 38, 66, 19 }, // nextButton
        { 8, 48, 87, 23 },   // confirmDeleteButton
        { 114, 48, 87, 23 }, // cancelButton
        { 8, 8, 193, 20 },   // confirmLabel
        { 8, 8, 193, 26 },   // presetList
    } };

    for (int i = 0; i < numChildren; ++i)
        EXPECT_EQ (child (static_cast<Child> (i)).getBounds(), expected[(size_t) i]) << "child " << i;
}

TEST_F (PresetPanelTest, ButtonsCarryTheirTexts)
{
    // Two buttons read "Delete": the one that asks and the one that confirms.
    const std::array<std::pair<Child, const char*>, 6> texts { {
        { saveButton, "Save" },
        { deleteButton, "Delete" },
        { previousButton, "<" },
        { nextButton, ">" },
        { confirmDeleteButton, "Delete" },
        { cancelButton, "Cancel" },
    } };

    for (const auto& [which, text] : texts)
        EXPECT_EQ (dynamic_cast<juce::Button&> (child (which)).getButtonText(), text);

    EXPECT_FALSE (showsConfirmation()) << "a new panel shows its normal face";
}

TEST_F (PresetPanelTest, ListPutsOneSeparatorBetweenFactoryAndUserPresets)
{
    struct Case
    {
        const char* label;
        juce::StringArray files;
        juce::StringArray entries;
    };

    // The separator appears only when both kinds are present. In "both kinds", the files zeta,
    // Jangler and Default become Default, Jangler, a separator, then zeta.
    const std::array cases {
        Case { "both kinds", { "zeta", "Jangler", "Default" }, { "Default", "Jangler", "--", "zeta" } },
        Case { "user presets only", { "zeta" }, { "zeta" } },
        Case { "factory presets only", { "Jangler", "Default" }, { "Default", "Jangler" } },
        Case { "none", {}, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        folder().deleteRecursively();
        folder().createDirectory();
        makePresets (c.files);

        panel->loadPresetList();
        EXPECT_EQ (entries(), c.entries);

        // Ids follow the list's positions, never counting the separator.
        for (int i = 0; i < box().getNumItems(); ++i)
            EXPECT_EQ (box().getItemId (i), i + 1);
    }
}

TEST_F (PresetPanelTest, ListSelectsTheCurrentPresetOrNothingWhenItHasNoFile)
{
    makePresets ({ "Jangler", "zeta" });
    panel->loadPresetList();
    ASSERT_EQ (presets().getCurrentPreset(), "Default");
    // Default is current but has no file, so it is not in the list and nothing is selected.
    EXPECT_EQ (box().getSelectedId(), 0);
    EXPECT_EQ (box().getText(), "") << "an empty selection shows the box's placeholder";
    EXPECT_EQ (box().getTextWhenNothingSelected(), "No Preset Selected");

    presets().loadPreset ("zeta");
    panel->loadPresetList();
    EXPECT_EQ (box().getText(), "zeta");
}

TEST_F (PresetPanelTest, ChoosingAnEntryLoadsThatPresetOnlyWhenTheChoiceChanges)
{
    makePresets ({ "Jangler", "zeta" }); // grit 0.1 and 0.2
    panel->loadPresetList();

    // Jangler has id 1 and zeta id 2, since the separator takes no id.
    box().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (presets().getCurrentPreset(), "zeta");
    EXPECT_NEAR (value ("grit"), 0.2f, valueTolerance);

    setValue ("grit", 0.7f);
    // The same id is chosen again, and the box must not load the preset again over the changed
    // grit.
    box().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_NEAR (value ("grit"), 0.7f, valueTolerance) << "choosing the shown entry again reloads nothing";
}

TEST_F (PresetPanelTest, EveryEntryLoadsWhenChosenEvenOneNamedWithDotsOnly)
{
    writeFile ("..preset", presetText (0.3f));
    writeFile ("...preset", presetText (0.4f));
    // This file is never listed, so it has no entry.
    writeFile ("Back\\slash.preset", presetText (0.8f)); // a name that nothing loads: no entry
    panel->loadPresetList();

    // Entries come in the folder listing's order, which the file system decides.
    auto shown = entries();
    // The entries are sorted to compare them without depending on the file system's order, and
    // each one is then chosen through its index in the unsorted entries.
    shown.sort (false);
    EXPECT_EQ (shown, juce::StringArray ({ ".", ".." }));

    for (const auto& [name, grit] : { std::pair (".", 0.3f), std::pair ("..", 0.4f) })
    {
        SCOPED_TRACE (name);
        box().setSelectedItemIndex (entries().indexOf (name), juce::sendNotificationSync);
        EXPECT_EQ (presets().getCurrentPreset(), name);
        EXPECT_NEAR (value ("grit"), grit, valueTolerance);
    }
}

TEST_F (PresetPanelTest, StepButtonsLoadTheNeighbourAndSelectItWrappingAround)
{
    makePresets ({ "Default", "Jangler", "zeta" }); // grit 0.1, 0.2, 0.3
    panel->loadPresetList();

    struct Step
    {
        Child button;
        const char* loaded;
        float grit;
    };

    // Default is current at the start. Next goes to Jangler, to zeta, and then wraps round to
    // Default. Previous then wraps back to zeta and goes on to Jangler.
    const std::array steps {
        Step { nextButton, "Jangler", 0.2f },     Step { nextButton, "zeta", 0.3f },
        Step { nextButton, "Default", 0.1f },     Step { previousButton, "zeta", 0.3f },
        Step { previousButton, "Jangler", 0.2f },
    };

    for (const auto& step : steps)
    {
        click (step.button);
        EXPECT_EQ (presets().getCurrentPreset(), step.loaded);
        EXPECT_EQ (box().getText(), step.loaded);
        EXPECT_NEAR (value ("grit"), step.grit, valueTolerance);
    }
}

TEST_F (PresetPanelTest, StepButtonsWithoutPresetsClearTheSelection)
{
    makePresets ({ "Default" });
    panel->loadPresetList();
    ASSERT_EQ (box().getText(), "Default");
    // The file is deleted after the list was built, so the panel still shows Default while the
    // manager lists nothing.
    folder().getChildFile ("Default.preset").deleteFile();

    for (auto button : { nextButton, previousButton })
    {
        click (button);
        // The step finds no preset, and the panel clears the selection to id 0 instead of keeping
        // the stale entry.
        EXPECT_EQ (box().getSelectedId(), 0);
    }
}

TEST_F (PresetPanelTest, DeleteAsksFirstAndCancelKeepsThePreset)
{
    makePresets ({ "Jangler" });
    presets().loadPreset ("Jangler");
    panel->loadPresetList();

    click (deleteButton);
    EXPECT_TRUE (showsConfirmation());
    // The question names the current preset in quotes.
    EXPECT_EQ (dynamic_cast<juce::Label&> (child (confirmLabel)).getText(), "Delete preset \"Jangler\"?");

    click (cancelButton);
    EXPECT_FALSE (showsConfirmation());
    // Cancel returns to the normal face without deleting the file or changing the selection.
    EXPECT_TRUE (folder().getChildFile ("Jangler.preset").existsAsFile());
    EXPECT_EQ (box().getText(), "Jangler");
}

TEST_F (PresetPanelTest, ConfirmedDeleteRemovesTheCurrentPresetAndItsEntry)
{
    makePresets ({ "Jangler", "zeta" });
    presets().loadPreset ("Jangler");
    panel->loadPresetList();
    const auto grit = value ("grit");

    click (deleteButton);
    click (confirmDeleteButton);

    EXPECT_FALSE (showsConfirmation());
    EXPECT_FALSE (folder().getChildFile ("Jangler.preset").exists());
    EXPECT_TRUE (folder().getChildFile ("zeta.preset").existsAsFile());
    EXPECT_EQ (presets().getCurrentPreset(), "");
    // The rebuilt list holds only the user preset, so no separator is shown.
    EXPECT_EQ (entries(), juce::StringArray ("zeta"));
    // The current name is empty after the delete, so nothing is selected.
    EXPECT_EQ (box().getSelectedId(), 0);
    // An exact comparison is used, since nothing should have touched the value at all.
    EXPECT_FLOAT_EQ (value ("grit"), grit) << "deleting changes no parameter";
}

TEST_F (PresetPanelTest, DeleteWithoutACurrentPresetDeletesNothing)
{
    makePresets ({ "Jangler" });
    presets().loadPreset ("Jangler");
    // Deleting the current preset empties the current name. The files are then written again, so
    // that a delete would have something to remove.
    presets().deletePreset ("Jangler");
    makePresets ({ "Jangler", "zeta" });
    panel->loadPresetList();

    click (deleteButton);
    // With no current name, the question shows an empty pair of quotes.
    EXPECT_EQ (dynamic_cast<juce::Label&> (child (confirmLabel)).getText(), "Delete preset \"\"?");
    click (confirmDeleteButton);

    EXPECT_FALSE (showsConfirmation());
    // The confirmed delete leaves both files in place.
    EXPECT_EQ (entries(), juce::StringArray ({ "Jangler", "--", "zeta" }));
}

TEST_F (PresetPanelTest, SaveDialogNameBecomesThePresetAndItsEntry)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own save dialog cannot be driven from a test";

    struct Case
    {
        const char* typed;
        bool confirm;
        float grit;
        const char* saved; // the preset that is current afterwards
        float gritInFile;  // what its file holds
    };

    // A typed "Take.2.preset" loses only its extension, giving "Take.2". The second "Brass"
    // replaces the file without a question, since the dialog must close. The cancelled case keeps
    // Brass current, with 0.5 from the case before it. "Brass.preset" saves over Brass with 0.7.
    const std::array cases {
        Case { "Brass", true, 0.3f, "Brass", 0.3f },
        Case { "Take.2.preset", true, 0.4f, "Take.2", 0.4f },
        Case { "Brass", true, 0.5f, "Brass", 0.5f }, // replaces the file without a question
        Case { "Ignored", false, 0.6f, "Brass", 0.5f },
        // The existing file's own name, which the dialog would check before replacing it.
        Case { "Brass.preset", true, 0.7f, "Brass", 0.7f },
    };

    makePresets ({ "Jangler" });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        setValue ("grit", c.grit);
        saveThroughDialog (c.typed, c.confirm);

        EXPECT_EQ (presets().getCurrentPreset(), c.saved);
        EXPECT_EQ (box().getText(), c.saved) << "the rebuilt list selects the current preset";

        // Grit is set to 0.0 before the reload, so the value read back comes from the file.
        setValue ("grit", 0.0f);
        presets().loadPreset (c.saved);
        EXPECT_NEAR (value ("grit"), c.gritInFile, valueTolerance);
    }

    EXPECT_FALSE (folder().getChildFile ("Ignored.preset").exists()) << "a cancelled dialog saves nothing";
    // The count is three because the cancelled name was never saved and the repeated Brass saves
    // replaced one file.
    EXPECT_EQ (box().getNumItems(), 3) << "Jangler, Take.2 and Brass";
}

TEST_F (PresetPanelTest, PanelClosedWhileTheSaveDialogIsOpenSavesNothing)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's own save dialog cannot be driven from a test";

    GuiTesting::ignoreXErrorsAsHostsDo();
    click (saveButton);
    auto* dialog = juce::Component::getCurrentlyModalComponent();
    ASSERT_NE (dialog, nullptr);
    // A name is typed but never confirmed before the panel goes away.
    findBrowser (*dialog)->setFileName ("Late");

    // The panel is destroyed while its dialog is still modal, and the delivered messages let the
    // dialog close.
    panel.reset();
    GuiTesting::deliverPendingMessages();

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr) << "the dialog closes with the panel";
    EXPECT_FALSE (folder().getChildFile ("Late.preset").exists());
    // Nothing was saved, so the current name is still the starting Default.
    EXPECT_EQ (presets().getCurrentPreset(), "Default");
}

TEST_F (PresetPanelTest, BackgroundTakesTheButtonTextColourOfTheParentsLook)
{
    TaLookAndFeel look;
    juce::Component editor;
    editor.setLookAndFeel (&look);
    editor.setSize (400, 200);
    editor.addAndMakeVisible (*panel);
    panel->setLookAndFeel (&look);

    const auto image = GuiTesting::render (*panel, "PresetPanel");
    const auto background = look.findColour (juce::TextButton::textColourOnId);
    // Point (3, 3) lies in the 8-pixel margin, and (110, 50) lies between the Save/Delete column,
    // which ends at x 95, and the step buttons, which start at 136.
    EXPECT_EQ (image.getPixelAt (3, 3), background) << "the margin left of the list";
    EXPECT_EQ (image.getPixelAt (110, 50), background) << "between the button columns";
    // Point (50, 47) lies inside Save, which spans x 8 to 95 and y 38 to 57.
    EXPECT_NE (image.getPixelAt (50, 47), background) << "inside \"Save\"";

    // The confirmation face is rendered as well.
    click (deleteButton);
    GuiTesting::render (*panel, "PresetPanelConfirm");

    // The look-and-feel is detached from the panel and from the local editor, and the panel is
    // taken out of the editor, before the editor and look are destroyed at the end of the test,
    // while the panel lives on as a member until TearDown.
    panel->setLookAndFeel (nullptr);
    editor.removeChildComponent (panel.get());
    editor.setLookAndFeel (nullptr);
}
