// What a VST3 host sees of the built Ferrowind.vst3, loaded from disk.

#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

#include <array>

TEST (PluginHost, DescriptionCarriesThePluginIdentity)
{
    // describe already fails the test if the bundle yields no single description, so these checks
    // only run against a real scan.
    const auto description = HostedPlugin::describe();

    EXPECT_EQ (description.name, "Ferrowind");
    EXPECT_EQ (description.manufacturerName, "Cobalt Wicket");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.category, "Fx|Distortion|Dynamics");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST (PluginHost, ExposesTheNineParametersInOrderWithTheirDefaults)
{
    struct Expected
    {
        const char* name;
        float defaultValue;
    };

    // Defaults are normalised 0..1 values, as the host sees them, not values in the parameters'
    // own units.
    constexpr std::array<Expected, 9> expected { {
        { "In Gain", 0.5f },
        { "Grit", 0.5f },
        { "Lint", 0.5f },
        { "Grit Blend", 1.0f },
        { "Out Gain", 0.5f },
        { "Auto Gain On", 1.0f },
        { "Speaker Mode", 0.0f },
        { "Character", 0.5f },
        { "Bypass", 0.0f },
    } };

    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    // Fatal, so indexing by the expected table below cannot go past the end of the parameter list.
    ASSERT_EQ (parameters.size(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto* parameter = parameters[(int) i];
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (parameter->getName (64), expected[i].name);
        EXPECT_NEAR (parameter->getDefaultValue(), expected[i].defaultValue, 1.0e-6f);
        // A fresh instance must also start at its defaults, not merely declare them.
        EXPECT_NEAR (parameter->getValue(), expected[i].defaultValue, 1.0e-6f);
        EXPECT_TRUE (parameter->isAutomatable());
    }

    // The switches reach the host as two-state parameters.
    for (auto index : { 5, 6, 8 })
        EXPECT_EQ (parameters[index]->getNumSteps(), 2) << expected[(size_t) index].name;
}

TEST (PluginHost, BypassParameterIsThePluginsOwn)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);

    // The host must obtain the plug-in's own Bypass parameter here, not a separate bypass that
    // JUCE adds on the host side.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");
    // Pointer equality shows the host's bypass and the listed parameter are one object.
    EXPECT_EQ (bypass, HostedPlugin::findParameter (*plugin, "Bypass"));
}

TEST (PluginHost, AcceptsMonoAndStereoOnlyWithMatchingSides)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* label;
        Set input, output;
        bool accepted;
    };

    const std::array<Case, 6> cases { {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "5.1/5.1", Set::create5point1(), Set::create5point1(), false },
        { "quad/quad", Set::quadraphonic(), Set::quadraphonic(), false },
    } };

    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);
    // Released first, so the layout probes below run on an instance that is not prepared for
    // playback.
    plugin->releaseResources();

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        // checkBusesLayoutSupported only asks whether a layout is acceptable; it does not apply
        // it.
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted) << c.label;
    }
}

TEST (PluginHost, ReportsNoLatencyNoTailAndNoMidi)
{
    auto plugin = HostedPlugin::create();
    ASSERT_NE (plugin, nullptr);

    // These checks cover the timing and MIDI properties the host reads from the plug-in.
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (PluginHost, StateSavedFromOneInstanceRestoresIntoAFreshOne)
{
    // Normalised values chosen away from each default; the two switches take their opposite end, 1
    // and 0.
    const std::array<std::pair<const char*, float>, 4> settings { {
        { "Grit", 0.73f },
        { "Lint", 0.12f },
        { "Speaker Mode", 1.0f },
        { "Auto Gain On", 0.0f },
    } };

    juce::MemoryBlock saved;
    {
        auto source = HostedPlugin::create();
        ASSERT_NE (source, nullptr);

        for (const auto& [name, value] : settings)
            HostedPlugin::findParameter (*source, name)->setValueNotifyingHost (value);

        source->getStateInformation (saved);
    }

    auto restored = HostedPlugin::create();
    ASSERT_NE (restored, nullptr);
    // The size is cast to int because setStateInformation takes an int length.
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    for (const auto& [name, value] : settings)
        EXPECT_NEAR (HostedPlugin::findParameter (*restored, name)->getValue(), value, 1.0e-6f) << name;

    // A parameter that was never set must come back at its default of 0.5.
    EXPECT_NEAR (HostedPlugin::findParameter (*restored, "In Gain")->getValue(), 0.5f, 1.0e-6f);
}
