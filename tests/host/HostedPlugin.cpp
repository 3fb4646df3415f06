/*
 * Loads the built VST3 bundle through JUCE's hosting classes for the host tests. A single format
 * manager holding the VST3 format is shared by every call. describe scans the bundle for its
 * description, and create instantiates from that description, gives it matching input and output
 * buses, then prepares it. Failures are reported to gtest instead of being thrown.
 */
#include "tests/host/HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::AudioPluginFormatManager& formats()
{
    // Built once, on the first call, by the immediately invoked lambda; it then lives until the
    // process exits.
    static auto manager = []
    {
        auto m = std::make_unique<juce::AudioPluginFormatManager>();
        m->addFormat (new juce::VST3PluginFormat());
        return m;
    }();
    return *manager;
}
} // namespace

juce::File HostedPlugin::bundle()
{
    // The build gives the path of the bundle, Ferrowind.vst3.
    return juce::File (FERROWIND_VST3_PATH);
}

juce::PluginDescription HostedPlugin::describe()
{
    juce::OwnedArray<juce::PluginDescription> found;
    // Index 0 is the VST3 format, the only one added above.
    auto* format = formats().getFormat (0);
    format->findAllTypesForFile (found, bundle().getFullPathName());

    EXPECT_EQ (found.size(), 1) << "no plug-in found in " << bundle().getFullPathName();
    // With no match an empty description is returned, so create then fails inside
    // createPluginInstance and reports its error.
    return found.isEmpty() ? juce::PluginDescription() : *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::create (double sampleRate, int blockSize, int numChannels)
{
    juce::String error;
    auto instance = formats().createPluginInstance (describe(), sampleRate, blockSize, error);

    if (instance == nullptr)
    {
        ADD_FAILURE() << "could not instantiate the plug-in: " << error;
        return nullptr;
    }

    // 1 gives mono and 2 gives stereo; the same set goes on both sides.
    const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channels);
    layout.outputBuses.add (channels);

    // A refused layout returns nullptr without adding a failure; callers catch it with ASSERT_NE.
    if (! instance->setBusesLayout (layout))
        return nullptr;

    instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (juce::AudioPluginInstance& instance,
                                                            const juce::String& name)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (64) == name)
            return parameter;

    return nullptr;
}
