// The plug-in's own window as a VST3 host opens it from the built bundle.

#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The size choice that the plug-in's editor reads when it opens; the host test process
// has its own configuration folder (see TestMain.cpp).
juce::File settingsFile()
{
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    return configHome.getChildFile ("Cobalt Wicket/Ferrowind/Presets/ui_settings.xml");
}
} // namespace

// The editor is 1000 x 500 in its own units; the host gets it in host pixels, multiplied
// by the window scale that the size choice sets inside the plug-in.
TEST (HostedEditor, OpensThePluginsOwnWindowAtItsSizeTimesTheChosenScale)
{
    struct Case
    {
        int sizeId; // 0: no settings file
        int width, height;
    };

    constexpr std::array<Case, 4> cases { {
        { 0, 1010, 505 }, // no choice yet: the medium scale, 1.01
        { 2, 750, 375 },
        { 3, 1010, 505 },
        { 4, 1300, 650 },
    } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.sizeId);
        auto plugin = HostedPlugin::create();
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (plugin->hasEditor());

        settingsFile().deleteFile();

        if (c.sizeId != 0)
        {
            juce::XmlElement choice ("ui_size");
            choice.setAttribute ("ui_size", c.sizeId);
            ASSERT_TRUE (choice.writeTo (settingsFile()));
        }

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);

        // JUCE's generic editor would size itself to its list of nine parameters instead.
        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
    }

    settingsFile().deleteFile();
}
