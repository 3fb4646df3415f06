#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The editor's choice of window size: "UI Small", "UI Medium" or "UI Large".

    The choice becomes JUCE's global desktop scale factor, shared by every editor of the
    plug-in in the host process, and is remembered in "ui_settings.xml" in the preset
    folder, so that editors opened later, in this run of the host or the next, come up
    at the same size. The one child, a combo box, is drawn by the editor's look-and-feel.
*/
class UISizePicker : public juce::Component
{
public:
    /** Size ids: the item ids of the size box. 0 means that nothing is selected. */
    static constexpr int smallSizeId = 2;
    static constexpr int mediumSizeId = 3;
    static constexpr int largeSizeId = 4;

    /** The settings file, "ui_settings.xml" in the preset folder; an empty File when the
        system names no preset folder. Worked out on first use, then fixed. */
    static const juce::File& uiSettingsFile();

    explicit UISizePicker (juce::AudioProcessorEditor& editor);
    ~UISizePicker() override = default;

    void resized() override;

    /** Sets the global scale factor for the size id: 0.75 for small, 1.3 for large and
        1.01 for medium and for every id that names no size. */
    static void applyUiScale (int sizeId);

    /** Remembers the size id and rewrites the settings file with it. A failed write
        changes nothing on disk. */
    void saveUiSize (int sizeId);

    /** Selects and applies the stored size. A settings file that is missing or cannot be
        read as XML counts as absent: the medium size is then selected, applied and saved. */
    void loadSavedUiSize();

private:
    /** The "ui_size" property as an id: the leading decimal number of its text, 0 when
        there is none. */
    static int sizeIdOf (const juce::var& value);

    juce::ComboBox sizeBox;
    juce::ValueTree uiSettings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UISizePicker)
};
