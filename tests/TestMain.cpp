// Test entry point shared by the test programs.
//
// Every process gets a fresh, empty user configuration folder before anything can
// compute the preset folder from it, so tests never read or write a real user's
// presets and settings, and parallel test processes never share files. JUCE's
// message manager exists for the whole run, as it does inside a host.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto configHome = juce::File::createTempFile ("ferrowind-test-config");
    configHome.createDirectory();
    setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    configHome.deleteRecursively();
    return result;
}
