#pragma once

#include "engine/TarnwickAudioProcessor.h"
#include "tests/engine/StageTesting.h"
#include "tests/engine/StateTesting.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// libFuzzer's entry points, defined by each fuzz program.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

/** What a host process gives the plug-in before the first input arrives, set up once per
    fuzzing process: JUCE's message manager, and a private configuration folder so that the
    fuzzer never reads or writes a real user's presets and settings. */
struct FuzzEnvironment
{
    FuzzEnvironment()
    {
        configHome.createDirectory();
        setenv ("XDG_CONFIG_HOME", configHome.getFullPathName().toRawUTF8(), 1);
    }

    ~FuzzEnvironment() { configHome.deleteRecursively(); }

    static void setUp()
    {
        static FuzzEnvironment environment;

        // Never shut down: at exit JUCE's own statics may already be gone, so its shutdown
        // would free them twice.
        static auto* juce = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (juce);
    }

    juce::File configHome = juce::File::createTempFile ("ferrowind-fuzz-config");
};

/** Stops the fuzzer with a message when a property that must hold for every input fails. */
inline void fuzzCheck (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "Property failed: %s\n", what);
        std::abort();
    }
}

/** Stops the fuzzer unless the processor's state, restored into a fresh instance as a host
    restores a saved project, saves as the same bytes again. */
inline void checkStateSurvivesTheHost (TarnwickAudioProcessor& processor, const char* what)
{
    const auto saved = savedState (processor);
    TarnwickAudioProcessor restored;
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    fuzzCheck (savedState (restored) == saved, what);
}
