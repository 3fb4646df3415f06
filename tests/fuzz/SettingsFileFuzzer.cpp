// Whatever "ui_settings.xml" holds: loading it must neither crash nor hang, must select a
// size that matches the scale it applies, must leave a readable file alone and replace an
// unreadable one with the default, and a size saved over it must read back as saved, with
// everything else the file held written back unchanged.

#include "editor/UISizePicker.h"
#include "presets/XmlFileReader.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <cstdint>
#include <memory>

namespace
{
struct BareEditor : juce::AudioProcessorEditor
{
    explicit BareEditor (juce::AudioProcessor& owner) : juce::AudioProcessorEditor (owner) {}
};

juce::MemoryBlock settingsBytes()
{
    juce::MemoryBlock bytes;
    UISizePicker::uiSettingsFile().loadFileAsData (bytes);
    return bytes;
}

float scaleFor (int sizeId)
{
    switch (sizeId)
    {
        case UISizePicker::smallSizeId:
            return 0.75f;
        case UISizePicker::largeSizeId:
            return 1.3f;
        default:
            return 1.01f;
    }
}

int selectedId (UISizePicker& picker)
{
    return dynamic_cast<juce::ComboBox&> (*picker.getChildComponent (0)).getSelectedId();
}

TarnwickAudioProcessor* processor = nullptr;
BareEditor* editor = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzEnvironment::setUp();

    // One editor for the whole run, as a host keeps one open; never destroyed, like the
    // JUCE initialiser the environment leaves in place.
    processor = new TarnwickAudioProcessor();
    editor = new BareEditor (*processor);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto& file = UISizePicker::uiSettingsFile();
    file.deleteRecursively();
    fuzzCheck (file.create().wasOk() && file.appendData (data, size), "the preset folder is writable");

    const auto readable = XmlFileReader::read (file) != nullptr;
    const auto written = settingsBytes();

    UISizePicker picker (*editor);
    picker.loadSavedUiSize();

    const auto loadedId = selectedId (picker);
    fuzzCheck (loadedId == 0 || loadedId == 2 || loadedId == 3 || loadedId == 4,
               "the box shows one of its sizes or none");
    fuzzCheck (juce::approximatelyEqual (juce::Desktop::getInstance().getGlobalScaleFactor(), scaleFor (loadedId)),
               "the scale is the one of the size shown");
    fuzzCheck (readable ? settingsBytes() == written : loadedId == UISizePicker::mediumSizeId,
               "a readable file is left alone, an unreadable one gives the default size");

    // The user picks a size: it and whatever else the file held must read back as saved.
    const auto chosenId = UISizePicker::smallSizeId + (size > 0 ? data[0] % 3 : 0);
    picker.saveUiSize (chosenId);
    const auto saved = settingsBytes();

    UISizePicker later (*editor);
    later.loadSavedUiSize();
    fuzzCheck (selectedId (later) == chosenId, "a saved size loads again");

    later.saveUiSize (chosenId);
    fuzzCheck (settingsBytes() == saved, "the settings read back are the settings written");

    return 0;
}
