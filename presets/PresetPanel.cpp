#include "presets/PresetPanel.h"

PresetPanel::PresetPanel (PresetManager& manager) : presetManager (manager)
{
    configureButton (saveButton, "Save");
    configureButton (deleteButton, "Delete");
    configureButton (previousButton, "<");
    configureButton (nextButton, ">");
    configureButton (confirmDeleteButton, "Delete");
    configureButton (cancelButton, "Cancel");

    confirmLabel.setJustificationType (juce::Justification::centred);
    addAndMakeVisible (confirmLabel);

    presetComboBox.setTextWhenNothingSelected ("No Preset Selected");
    addAndMakeVisible (presetComboBox);
    presetComboBox.addListener (this);

    loadPresetList();

    // The confirmation controls were made visible above with the others; this hides them.
    setPanelMode (mode);
}

PresetPanel::~PresetPanel()
{
    saveButton.removeListener (this);
    deleteButton.removeListener (this);
    previousButton.removeListener (this);
    nextButton.removeListener (this);
    presetComboBox.removeListener (this);
    confirmDeleteButton.removeListener (this);
    cancelButton.removeListener (this);
}

void PresetPanel::paint (juce::Graphics& g)
{
    // The colour comes from the parent's look, not the panel's own: the editor gives both
    // the same look-and-feel, and a panel without a parent falls back to JUCE's default.
    auto* parent = getParentComponent();
    const auto& parentLook = parent != nullptr ? parent->getLookAndFeel() : juce::LookAndFeel::getDefaultLookAndFeel();
    g.fillAll (parentLook.findColour (juce::TextButton::textColourOnId));
}

void PresetPanel::resized()
{
    // Single-precision arithmetic throughout, rounded half to even by roundToInt; each row
    // reads the bounds stored by the rows before it (setBounds stores a negative size as 0).
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    const auto listHeight = 0.3f * height;

    presetComboBox.setBounds (8, 8, juce::roundToInt (width - 16.0f), juce::roundToInt (listHeight));

    const auto buttonWidth = juce::roundToInt ((width - 16.0f) * 0.45f);
    const auto buttonHeight = juce::roundToInt (((height - 24.0f) - listHeight) * 0.5f);
    saveButton.setBounds (8, presetComboBox.getBottom() + 4, buttonWidth, buttonHeight);
    deleteButton.setBounds (8, saveButton.getBottom() + 4, buttonWidth, buttonHeight);

    const auto stepX = juce::roundToInt (0.65f * width);
    const auto stepWidth = juce::roundToInt (static_cast<float> (presetComboBox.getRight()) - 0.65f * width + 1.0f);
    nextButton.setBounds (stepX, presetComboBox.getBottom() + 4, stepWidth, buttonHeight);
    previousButton.setBounds (stepX, nextButton.getBottom() + 4, nextButton.getWidth(), buttonHeight);

    // The confirmation buttons start halfway down "Save" and are 1.2 times its height.
    const auto confirmHeight = juce::roundToInt (1.2f * static_cast<float> (saveButton.getHeight()));
    confirmDeleteButton.setBounds (saveButton.getX(),
                                   saveButton.getY() + saveButton.getHeight() - saveButton.getHeight() / 2,
                                   saveButton.getWidth(), confirmHeight);
    cancelButton.setBounds (juce::roundToInt (width - static_cast<float> (deleteButton.getRight())),
                            confirmDeleteButton.getY(), deleteButton.getWidth(), confirmDeleteButton.getHeight());
    confirmLabel.setBounds (8, 8, juce::roundToInt (width - 16.0f),
                            juce::roundToInt (static_cast<float> (confirmDeleteButton.getY() - 8) * 0.5f));
}

void PresetPanel::comboBoxChanged (juce::ComboBox* comboBoxThatHasChanged)
{
    // Found by the entry's text, not its id: the id is only a position in the last listing.
    if (comboBoxThatHasChanged == &presetComboBox)
        presetManager.loadPreset (presetComboBox.getItemText (presetComboBox.getSelectedItemIndex()));
}

void PresetPanel::loadPresetList()
{
    presetComboBox.clear (juce::dontSendNotification);

    const auto presets = presetManager.getAllPresets();
    const auto currentPreset = presetManager.getCurrentPreset();

    // The box ignores a separator before its first item, so a list without factory
    // presets gets none.
    for (int i = 0; i < presets.names.size(); ++i)
    {
        if (i == presets.numFactoryPresets)
            presetComboBox.addSeparator();

        presetComboBox.addItem (presets.names[i], i + 1);
    }

    presetComboBox.setSelectedItemIndex (presets.names.indexOf (currentPreset), juce::dontSendNotification);
}

void PresetPanel::setPanelMode (PanelMode newMode)
{
    mode = newMode;
    const auto confirming = mode == PanelMode::confirmDelete;

    if (confirming)
        confirmLabel.setText ("Delete preset \"" + presetManager.getCurrentPreset() + "\"?",
                              juce::dontSendNotification);

    for (auto* normalControl : std::initializer_list<juce::Component*> { &saveButton, &deleteButton, &previousButton,
                                                                         &nextButton, &presetComboBox })
        normalControl->setVisible (! confirming);

    for (auto* confirmControl :
         std::initializer_list<juce::Component*> { &confirmDeleteButton, &cancelButton, &confirmLabel })
        confirmControl->setVisible (confirming);
}

void PresetPanel::buttonClicked (juce::Button* button)
{
    if (button == &saveButton)
    {
        // The dialog only supplies a name: savePreset always writes into the preset folder.
        // saveMode alone, so an existing preset is replaced without a question. The pattern
        // reaches the system's dialogs; JUCE's own, used where the system offers none, lists
        // no files without canSelectFiles and so never applies it.
        fileChooser = std::make_unique<juce::FileChooser> ("Please enter the name of the preset to save",
                                                           PresetManager::presetDirectory(),
                                                           "*." + PresetManager::presetExtension);
        fileChooser->launchAsync (juce::FileBrowserComponent::saveMode,
                                  [this] (const juce::FileChooser& chooser)
                                  {
                                      // A cancelled dialog gives an empty name, which saves nothing; the list is
                                      // rebuilt either way so that it shows the current preset again.
                                      presetManager.savePreset (chooser.getResult().getFileNameWithoutExtension());
                                      loadPresetList();
                                  });
    }
    else if (button == &previousButton)
    {
        presetComboBox.setSelectedItemIndex (presetManager.loadPreviousPreset(), juce::dontSendNotification);
    }
    else if (button == &nextButton)
    {
        presetComboBox.setSelectedItemIndex (presetManager.loadNextPreset(), juce::dontSendNotification);
    }
    else if (button == &deleteButton)
    {
        setPanelMode (PanelMode::confirmDelete);
    }
    else if (button == &confirmDeleteButton)
    {
        presetManager.deletePreset (presetManager.getCurrentPreset());
        loadPresetList();
        setPanelMode (PanelMode::normal);
    }
    else if (button == &cancelButton)
    {
        setPanelMode (PanelMode::normal);
    }
}

void PresetPanel::configureButton (juce::Button& button, const juce::String& text)
{
    button.setButtonText (text);
    addAndMakeVisible (button);
    button.addListener (this);
}
