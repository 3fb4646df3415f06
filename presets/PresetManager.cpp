#include "presets/PresetManager.h"

#include "engine/StateTreeReader.h"
#include "presets/PresetFolder.h"
#include "presets/XmlFileReader.h"

const juce::String PresetManager::presetExtension ("preset");
const juce::String PresetManager::presetNameProperty ("presetName");

const juce::StringArray PresetManager::factoryPresetNames {
    "Default",   "Barely There",     "Parallel Punch Up",  "Jangler", "Practice Space Demo",
    "Dinged Up", "Wonky Fuzz Pedal", "Live Footage, 2007",
};

const juce::File& PresetManager::presetDirectory() { return PresetFolder::get(); }

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : valueTreeState (state)
{
    const auto& folder = presetDirectory();

    if (folder != juce::File() && ! folder.exists())
        folder.createDirectory();

    valueTreeState.state.addListener (this);
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr));
}

PresetManager::~PresetManager() { valueTreeState.state.removeListener (this); }

juce::String PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock lock (stateLock);
    return currentPreset.toString();
}

juce::ValueTree PresetManager::copyState() const
{
    const juce::ScopedLock lock (stateLock);
    return valueTreeState.copyState();
}

void PresetManager::replaceState (const juce::ValueTree& newState)
{
    const juce::ScopedLock lock (stateLock);
    StateTreeReader::install (valueTreeState, newState);
}

PresetList PresetManager::getAllPresets() const
{
    const auto pattern = "*." + presetExtension;
    juce::StringArray names;

    // With a single pattern JUCE leaves the match to the system's listing, which on Linux
    // ignores case: Loud.PRESET would be listed as Loud, a name that loads nothing. File
    // names match the pattern with case wherever the file system tells case apart. A file
    // name may hold a backslash where it is no separator; loading refuses such a name, so
    // it is not offered either.
    for (const auto& file : presetDirectory().findChildFiles (juce::File::findFiles, false, pattern))
    {
        const auto name = file.getFileNameWithoutExtension();

        if (file.getFileName().matchesWildcard (pattern, ! juce::File::areFileNamesCaseSensitive())
            && isUsableName (name))
            names.add (name);
    }

    return orderPresetNames (std::move (names));
}

PresetList PresetManager::orderPresetNames (juce::StringArray names)
{
    PresetList list;

    for (const auto& factoryName : factoryPresetNames)
    {
        if (names.contains (factoryName))
        {
            list.names.add (factoryName);
            names.removeString (factoryName);
        }
    }

    list.numFactoryPresets = list.names.size();
    list.names.addArray (names);
    return list;
}

void PresetManager::loadPreset (const juce::String& name)
{
    const auto xml = XmlFileReader::read (presetFile (name));

    if (xml == nullptr)
        return;

    const auto state = StateTreeReader::fromXml (*xml);

    // Replacing the tree redirects the state, which rebinds currentPreset to the new tree.
    // The name is set under the same hold of the lock, so a host saving meanwhile gets the
    // tree before or after the load, with its name.
    const juce::ScopedLock lock (stateLock);
    replaceState (state);
    currentPreset = name;
}

void PresetManager::savePreset (const juce::String& name)
{
    const auto file = presetFile (name);

    if (file == juce::File())
        return;

    juce::ValueTree state;
    {
        const juce::ScopedLock lock (stateLock);
        currentPreset = name;
        state = copyState();
    }

    // writeTo goes through a temporary file beside the target and renames it over the
    // target, so a write that fails leaves an existing preset of this name intact.
    if (const auto xml = state.createXml())
        xml->writeTo (file);
}

void PresetManager::deletePreset (const juce::String& name)
{
    const auto file = presetFile (name);

    if (! file.existsAsFile() || ! file.deleteFile())
        return;

    const juce::ScopedLock lock (stateLock);
    currentPreset = juce::String();
}

int PresetManager::loadNextPreset() { return loadPresetBeside (1); }

int PresetManager::loadPreviousPreset() { return loadPresetBeside (-1); }

int PresetManager::loadPresetBeside (int step)
{
    const auto names = getAllPresets().names;

    if (names.isEmpty())
        return -1;

    // A current preset that is not listed has index -1, so it steps to the first or the last.
    auto index = names.indexOf (getCurrentPreset()) + step;

    if (index > names.size() - 1)
        index = 0;
    else if (index < 0)
        index = names.size() - 1;

    loadPreset (names[index]);
    return index;
}

void PresetManager::valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged)
{
    // Runs inside replaceState, on the thread that replaces the tree, with stateLock held.
    // currentPreset has no listeners, so the value source that this drops never has an
    // asynchronous change message pending that the message thread could deliver to it.
    currentPreset.referTo (treeWhichHasBeenChanged.getPropertyAsValue (presetNameProperty, nullptr));
}

bool PresetManager::isUsableName (const juce::String& name)
{
    // A separator of either system would let the name climb out of the folder. Without one
    // the name and its extension make a single path part that is never "." or "..", so
    // names such as ".." give the file "...preset", which lies in the folder like any other.
    return name.isNotEmpty() && ! name.containsAnyOf ("/\\");
}

juce::File PresetManager::presetFile (const juce::String& name)
{
    const auto& folder = presetDirectory();

    if (folder == juce::File() || ! isUsableName (name))
        return {};

    // Joined as text: getChildFile would take a name that begins with '~' for a path in
    // someone's home folder, outside the preset folder.
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name + "." + presetExtension);
}
