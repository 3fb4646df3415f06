// One processor driven from every thread a host uses at once: the audio thread runs
// processBlock without pause, other threads automate parameters and save and restore the
// host state, and the message thread (this program's main thread, running JUCE's message
// loop) steps through, loads and saves presets and reads the levels as the editor's timer
// does. Built on its own so that a ThreadSanitizer build runs exactly these tests.

#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetManager.h"
#include "tests/engine/StageTesting.h"
#include "tests/engine/StateTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
constexpr auto runTime = std::chrono::milliseconds (1500);

const juce::StringArray floatIds { "in_gain", "grit", "lint", "dry_wet", "out_gain", "character" };
const juce::StringArray boolIds { "auto_gain", "speaker", "bypass" };

/** State number k of the torn-state test: every parameter and the preset name derive from
    k, and no two states share a float value, so a state made of two is recognisable. */
float floatValueOf (int k) { return 0.05f * static_cast<float> (k); }
bool boolValueOf (int k, int which) { return ((k >> which) & 1) != 0; }
juce::String nameOf (int k) { return "State " + juce::String (k); }

void setState (TarnwickAudioProcessor& processor, int k)
{
    auto& parameters = processor.getValueTreeState();

    for (const auto& id : floatIds)
        parameters.getParameter (id)->setValueNotifyingHost (floatValueOf (k));

    for (int i = 0; i < boolIds.size(); ++i)
        parameters.getParameter (boolIds[i])->setValueNotifyingHost (boolValueOf (k, i) ? 1.0f : 0.0f);
}

/** Empty when the saved bytes are one whole state k; otherwise what is wrong with them. */
juce::String checkWholeState (const juce::MemoryBlock& saved)
{
    juce::MemoryInputStream stream (saved, false);
    const auto tree = juce::ValueTree::readFromStream (stream);
    const auto name = tree["presetName"].toString();
    const auto k = name.fromFirstOccurrenceOf ("State ", false, false).getIntValue();

    if (! tree.hasType ("PARAMS") || nameOf (k) != name || tree.getNumChildren() != 9)
        return "not a whole state: " + tree.toXmlString();

    for (const auto& child : tree)
    {
        const auto id = child["id"].toString();
        const auto value = static_cast<float> (child["value"]);
        const auto which = boolIds.indexOf (id);
        const auto expected = which >= 0 ? (boolValueOf (k, which) ? 1.0f : 0.0f) : floatValueOf (k);

        if (std::abs (value - expected) > 1.0e-6f)
            return name + " holds " + id + " = " + juce::String (value) + " of another state";
    }

    return {};
}

/** Runs the given jobs on threads of their own, and the message thread's job on a timer
    of the message loop, until the time is up; returns once every thread has ended. */
class HostSimulation : private juce::Timer
{
public:
    void addThread (std::function<void()> job) { jobs.push_back (std::move (job)); }
    void onMessageThread (std::function<void()> job) { messageJob = std::move (job); }

    bool running() const { return ! stopping.load(); }

    void run()
    {
        std::vector<std::thread> threads;

        for (auto& job : jobs)
            threads.emplace_back (
                [this, &job]
                {
                    while (running())
                        job();
                });

        threads.emplace_back (
            [this]
            {
                std::this_thread::sleep_for (runTime);
                stopping = true;
                juce::MessageManager::getInstance()->stopDispatchLoop();
            });

        startTimer (1);
        juce::MessageManager::getInstance()->runDispatchLoop();
        stopTimer();

        for (auto& thread : threads)
            thread.join();
    }

private:
    void timerCallback() override
    {
        if (running() && messageJob)
            messageJob();
    }

    std::vector<std::function<void()>> jobs;
    std::function<void()> messageJob;
    std::atomic<bool> stopping { false };
};

/** A processor prepared and played by an audio thread that checks every block it gets back. */
struct PlayedProcessor
{
    PlayedProcessor()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        buffer.setSize (processor.getTotalNumInputChannels(), blockSize);
    }

    void processOneBlock()
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (channel, i, 0.5f * std::sin (0.03f * static_cast<float> (blocks * blockSize + i)));

        processor.processBlock (buffer, midi);
        ++blocks;

        if (! allFinite (buffer))
            ++nonFiniteBlocks;
    }

    TarnwickAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    int blocks = 0;
    std::atomic<int> nonFiniteBlocks { 0 };
};

/** Writes the preset files State first..last, each a whole state of its number. */
void writePresets (int first, int last)
{
    TarnwickAudioProcessor writer;

    for (int k = first; k <= last; ++k)
    {
        setState (writer, k);
        writer.getPresetManager().savePreset (nameOf (k));
    }
}

/** Collects failures from any thread; the test reports them on the main thread. */
struct Failures
{
    void add (const juce::String& what)
    {
        const std::scoped_lock lock (mutex);

        if (list.size() < 5)
            list.add (what);

        ++count;
    }

    std::mutex mutex;
    juce::StringArray list;
    int count = 0;
};
} // namespace

TEST (HostThreads, RestoredStateIsAlwaysOneThatWasSavedWhilePresetsLoadAndAudioRuns)
{
    constexpr int firstHostState = 1, lastHostState = 8, firstPreset = 9, lastPreset = 12;

    for (const auto& file : PresetManager::presetDirectory().findChildFiles (juce::File::findFiles, false, "*.preset"))
        file.deleteFile();

    writePresets (firstPreset, lastPreset);

    std::vector<juce::MemoryBlock> hostStates;

    for (int k = firstHostState; k <= lastHostState; ++k)
    {
        TarnwickAudioProcessor source;
        setState (source, k);
        source.getValueTreeState().state.setProperty ("presetName", nameOf (k), nullptr);
        hostStates.push_back (savedState (source));
    }

    PlayedProcessor played;
    auto& processor = played.processor;
    auto& presets = processor.getPresetManager();
    Failures failures;
    std::atomic<int> saves { 0 }, presetLoads { 0 };
    HostSimulation host;

    host.addThread ([&] { played.processOneBlock(); });

    host.addThread (
        [&, k = 0]() mutable
        {
            const auto& state = hostStates[static_cast<size_t> (k++ % lastHostState)];
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

            if (const auto problem = checkWholeState (savedState (processor)); problem.isNotEmpty())
                failures.add (problem);

            ++saves;
        });

    host.onMessageThread (
        [&, step = 0]() mutable
        {
            switch (step++ % 3)
            {
                case 0:
                    presets.loadNextPreset();
                    break;
                case 1:
                    presets.loadPreset (nameOf (firstPreset + step % (lastPreset - firstPreset + 1)));
                    break;
                default:
                    presets.loadPreviousPreset();
                    break;
            }

            if (! presets.getCurrentPreset().startsWith ("State "))
                failures.add ("current preset " + presets.getCurrentPreset());

            ++presetLoads;
        });

    host.run();

    EXPECT_EQ (failures.count, 0) << failures.list.joinIntoString ("\n");
    EXPECT_EQ (played.nonFiniteBlocks.load(), 0);
    EXPECT_GT (saves.load(), 10);
    EXPECT_GT (presetLoads.load(), 10);
    EXPECT_GT (played.blocks, 10);
}

TEST (HostThreads, EveryThreadAtOnceNeitherCrashesNorTearsTheSavedState)
{
    writePresets (1, 4);

    PlayedProcessor played;
    auto& processor = played.processor;
    auto& presets = processor.getPresetManager();
    auto& parameters = processor.getValueTreeState();
    Failures failures;
    HostSimulation host;

    host.addThread ([&] { played.processOneBlock(); });

    // Host automation of every parameter, the bypass included, sweeping each range.
    host.addThread (
        [&, step = 0]() mutable
        {
            const auto& parameterList = processor.getParameters();
            auto* parameter = parameterList[step % parameterList.size()];
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (static_cast<float> ((step * 37) % 101) / 100.0f);
            parameter->endChangeGesture();
            ++step;
        });

    // The host saves its project and reloads it, the saved bytes as they came.
    host.addThread (
        [&]
        {
            const auto saved = savedState (processor);
            juce::MemoryInputStream stream (saved, false);
            const auto tree = juce::ValueTree::readFromStream (stream);

            if (! tree.hasType ("PARAMS") || tree.getNumChildren() != 9 || ! tree.hasProperty ("presetName"))
                failures.add ("torn save: " + tree.toXmlString());

            processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        });

    // The editor's timer and the preset panel.
    host.onMessageThread (
        [&, step = 0]() mutable
        {
            const auto levels = { processor.getInputLevelDb(), processor.getOutputLevelDb(),
                                  processor.getAveragedLevel() };

            for (auto level : levels)
                if (! std::isfinite (level))
                    failures.add ("level " + juce::String (level));

            juce::ignoreUnused (processor.isBypassed(), parameters.getRawParameterValue ("speaker")->load());

            switch (step++ % 5)
            {
                case 0:
                    presets.loadNextPreset();
                    break;
                case 1:
                    presets.savePreset ("Saved " + juce::String (step % 3));
                    break;
                case 2:
                    presets.loadPreviousPreset();
                    break;
                case 3:
                    presets.loadPreset ("State 2");
                    break;
                default:
                    juce::ignoreUnused (presets.getAllPresets(), presets.getCurrentPreset());
                    break;
            }
        });

    host.run();

    EXPECT_EQ (failures.count, 0) << failures.list.joinIntoString ("\n");
    EXPECT_EQ (played.nonFiniteBlocks.load(), 0);
}
