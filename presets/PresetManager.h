#pragma once

#include "presets/PresetList.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Keeps the current preset's name in the parameter state tree, and lists, loads, saves
    and deletes the preset files: one XML file per preset, holding the whole state tree.

    Every operation runs on the message thread. The name of the current preset is the
    tree's "presetName" property; when the tree is replaced (a preset load, a host state
    restore on whichever thread the host uses) the manager follows the new tree.
*/
class PresetManager : public juce::ValueTree::Listener
{
public:
    /** The folder of the preset files. Worked out on first use, so that it is never
        computed before the environment it depends on is in place. */
    static const juce::File& presetDirectory();

    static const juce::String presetExtension;
    static const juce::String presetNameProperty;

    /** The preset files with these names are the factory presets, listed first in this order. */
    static const juce::StringArray factoryPresetNames;

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    ~PresetManager() override;

    /** The current preset's name; empty when the state tree holds none. */
    juce::String getCurrentPreset() const;

    /** The preset files of the folder, listed anew on every call; a file whose name holds
        a path separator is left out, as no operation takes that name. */
    PresetList getAllPresets() const;

    /** Moves the factory names (exact, case-sensitive matches, duplicates merged) to the
        front in their fixed order and keeps the other names in the order given. */
    static PresetList orderPresetNames (juce::StringArray names);

    /** Makes the preset's file the whole state. A name that is empty or holds a path
        separator, a missing file or one that does not read as XML change nothing. */
    void loadPreset (const juce::String& name);

    /** Makes the name current and writes the whole state to the preset's file. */
    void savePreset (const juce::String& name);

    /** Deletes the preset's file; the current preset name becomes empty. */
    void deletePreset (const juce::String& name);

    /** Loads the preset after the current one, the first after the last or when the
        current one is not listed. Returns its index in the list, -1 when there is none. */
    int loadNextPreset();

    /** Loads the preset before the current one, the last before the first or when the
        current one is not listed. Returns its index in the list, -1 when there is none. */
    int loadPreviousPreset();

    void valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged) override;

    /** A deep copy of the whole state, for a host saving it on whichever thread it uses.
        Taken under the lock that a preset load or save holds, so that the copy has the
        tree and its preset name as they are before or after that operation, never half. */
    juce::ValueTree copyState() const;

    /** Makes the tree the whole state (StateTreeReader::install), for a host restoring it
        on whichever thread it uses. The replacement re-binds the current preset name to
        the new tree, so it runs under the same lock as every other use of the name. */
    void replaceState (const juce::ValueTree& newState);

private:
    /** False for the names that no operation takes: the empty name, and a name holding a
        path separator of any system, which could lead out of the folder. */
    static bool isUsableName (const juce::String& name);

    /** The preset's file, or an empty File for a name that isUsableName refuses. */
    static juce::File presetFile (const juce::String& name);

    /** Loads the preset step places from the current one in the list, wrapping around. */
    int loadPresetBeside (int step);

    juce::AudioProcessorValueTreeState& valueTreeState;
    /** Held while the state tree is replaced or copied and while the current preset's name
        is read or written, on whatever thread that happens. */
    juce::CriticalSection stateLock;
    juce::Value currentPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
