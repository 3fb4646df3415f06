#pragma once

#include "presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The editor's strip for picking, stepping through, saving and deleting presets.

    In the normal face it shows the preset list with "Save", "Delete", "<" and ">"; after
    "Delete" it shows instead a question naming the current preset, with "Delete" and
    "Cancel". Every file operation goes through the PresetManager; the panel reports no
    failures. It sets no look of its own: the editor installs its look-and-feel on it.
*/
class PresetPanel : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    enum class PanelMode : int
    {
        normal = 0,
        confirmDelete = 1
    };

    explicit PresetPanel (PresetManager& manager);
    ~PresetPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Loads the preset that the user chose in the list; only the user's choices notify. */
    void comboBoxChanged (juce::ComboBox* comboBoxThatHasChanged) override;

    /** Rebuilds the list from the preset folder and selects the current preset in it. */
    void loadPresetList();

    void setPanelMode (PanelMode newMode);

private:
    void buttonClicked (juce::Button* button) override;

    void configureButton (juce::Button& button, const juce::String& text);

    PresetManager& presetManager;

    juce::TextButton saveButton;
    juce::TextButton deleteButton;
    juce::TextButton previousButton;
    juce::TextButton nextButton;
    juce::TextButton confirmDeleteButton;
    juce::TextButton cancelButton;
    juce::Label confirmLabel;
    juce::ComboBox presetComboBox;

    // A chooser whose dialog is still open is destroyed with the panel, taking its pending
    // callback with it, so the callback never reaches a destroyed panel.
    std::unique_ptr<juce::FileChooser> fileChooser;

    PanelMode mode = PanelMode::normal;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPanel)
};
