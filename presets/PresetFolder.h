#pragma once

#include <juce_core/juce_core.h>

/** The folder that holds the preset files and the editor's "ui_settings.xml".

    It is "Cobalt Wicket/Ferrowind/Presets" inside the machine-wide application data
    folder on Windows and macOS. On Linux JUCE maps that folder to /opt, where a user
    cannot write, so there it goes into the user's configuration folder instead.
*/
class PresetFolder
{
public:
    /** The preset folder. It is worked out on first use and then stays fixed for as long
        as the plug-in is loaded; an empty File when the system names no base folder. */
    static const juce::File& get();

    /** The Linux base folder: $XDG_CONFIG_HOME when it holds an absolute path, otherwise
        ~/.config, as the XDG base directory rules say. JUCE's userApplicationDataDirectory
        ignores the environment variable, so this reads it itself. */
    static juce::File userConfigFolder (const juce::String& xdgConfigHome);
};
