/*
 * Checks where presets are kept: in a fixed subfolder of the config folder that $XDG_CONFIG_HOME
 * names, with PresetFolder::get and PresetManager::presetDirectory giving the same folder.
 */
#include "presets/PresetFolder.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <array>

TEST (PresetFolder, LiesInTheUsersConfigFolderNamedByXdgConfigHome)
{
    // The test program points $XDG_CONFIG_HOME at a fresh folder before anything runs.
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));

    EXPECT_EQ (PresetManager::presetDirectory(), configHome.getChildFile ("Cobalt Wicket/Ferrowind/Presets"));
    EXPECT_EQ (PresetFolder::get(), PresetManager::presetDirectory());
}

TEST (PresetFolder, ConfigFolderFallsBackToDotConfigUnlessGivenAnAbsolutePath)
{
    const auto dotConfig = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");

    struct Case
    {
        const char* xdgConfigHome;
        juce::File expected;
    };

    // Only an absolute path is taken as given. An empty value, a relative path and a path starting
    // with a tilde each fall back to .config in the home folder.
    const std::array cases {
        Case { "/srv/config", juce::File ("/srv/config") },
        Case { "", dotConfig },
        Case { "relative/config", dotConfig },
        Case { "~/elsewhere", dotConfig },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetFolder::userConfigFolder (c.xdgConfigHome), c.expected) << c.xdgConfigHome;
}
