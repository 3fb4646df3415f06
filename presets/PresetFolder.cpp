#include "presets/PresetFolder.h"

namespace
{
juce::File applicationDataFolder()
{
#if JUCE_LINUX || JUCE_BSD
    return PresetFolder::userConfigFolder (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
#else
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory);
#endif
}

juce::File presetFolderIn (const juce::File& base)
{
    // Joining the names to an empty base would give a path relative to whatever the
    // host's working folder is; no folder at all makes every file operation fail quietly.
    if (base == juce::File())
        return {};

    return base.getChildFile ("Cobalt Wicket").getChildFile ("Ferrowind").getChildFile ("Presets");
}
} // namespace

const juce::File& PresetFolder::get()
{
    static const juce::File folder = presetFolderIn (applicationDataFolder());
    return folder;
}

juce::File PresetFolder::userConfigFolder (const juce::String& xdgConfigHome)
{
    if (xdgConfigHome.startsWithChar ('/'))
        return juce::File (xdgConfigHome);

    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    return home == juce::File() ? juce::File() : home.getChildFile (".config");
}
