#include "editor/UISizePicker.h"

#include "presets/PresetFolder.h"
#include "presets/XmlFileReader.h"

#include <limits>

namespace
{
const juce::Identifier uiSizeProperty ("ui_size");
}

const juce::File& UISizePicker::uiSettingsFile()
{
    // An empty folder must not become "/ui_settings.xml": without a preset folder there
    // is no settings file, and reading and writing it fail quietly.
    static const juce::File file =
        PresetFolder::get() == juce::File() ? juce::File() : PresetFolder::get().getChildFile ("ui_settings.xml");
    return file;
}

// Built on its editor, though nothing here depends on it.
UISizePicker::UISizePicker (juce::AudioProcessorEditor&) : sizeBox (juce::String()), uiSettings ("ui_size")
{
    addAndMakeVisible (sizeBox);
    sizeBox.addItem ("UI Small", smallSizeId);
    sizeBox.addItem ("UI Medium", mediumSizeId);
    sizeBox.addItem ("UI Large", largeSizeId);

    // Only the user's choices notify; every selection made here is made without.
    sizeBox.onChange = [this]
    {
        const auto sizeId = sizeBox.getSelectedId();
        applyUiScale (sizeId);
        saveUiSize (sizeId);
    };
}

void UISizePicker::resized() { sizeBox.setBounds (getLocalBounds()); }

void UISizePicker::applyUiScale (int sizeId)
{
    const auto scale = sizeId == smallSizeId ? 0.75f : sizeId == largeSizeId ? 1.3f : 1.01f;
    juce::Desktop::getInstance().setGlobalScaleFactor (scale);
}

void UISizePicker::saveUiSize (int sizeId)
{
    uiSettings.setProperty (uiSizeProperty, sizeId, nullptr);

    // writeTo goes through a temporary file beside the target and renames it over the
    // target, so a failed write leaves the earlier file whole.
    if (const auto xml = uiSettings.createXml(); xml != nullptr && uiSettingsFile() != juce::File())
        xml->writeTo (uiSettingsFile());
}

void UISizePicker::loadSavedUiSize()
{
    // The reader refuses a folder, a pipe, a huge file and anything that is not whole XML.
    if (const auto xml = XmlFileReader::read (uiSettingsFile()))
    {
        uiSettings.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*xml), nullptr);

        const auto sizeId = sizeIdOf (uiSettings.getProperty (uiSizeProperty));
        sizeBox.setSelectedId (sizeId, juce::dontSendNotification);
        applyUiScale (sizeId);
        return;
    }

    sizeBox.setSelectedId (mediumSizeId, juce::dontSendNotification);
    applyUiScale (mediumSizeId);
    saveUiSize (mediumSizeId);
}

int UISizePicker::sizeIdOf (const juce::var& value)
{
    // Read by hand: JUCE's own conversion negates the parsed number as a signed int, which
    // overflows for "-2147483648". A number beyond an int's range names no size.
    auto text = value.toString().getCharPointer().findEndOfWhitespace();
    const auto negative = *text == '-';

    if (negative)
        ++text;

    juce::int64 number = 0;

    for (; text.isDigit(); ++text)
        if ((number = number * 10 + (*text - '0')) > std::numeric_limits<int>::max())
            return 0;

    return static_cast<int> (negative ? -number : number);
}
