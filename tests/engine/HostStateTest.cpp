// Saving and restoring the host state: the "PARAMS" tree in JUCE's ValueTree stream format.

#include "engine/TarnwickAudioProcessor.h"
#include "tests/engine/StateTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

namespace
{
// Absolute tolerance for plain parameter values read back after a restore.
constexpr float valueTolerance = 1.0e-6f;

// Reads the parameter's plain, unnormalised value from the state's atomic, the value the audio
// code would see.
float valueOf (TarnwickAudioProcessor& processor, const char* id)
{
    return processor.getValueTreeState().getRawParameterValue (id)->load();
}

// Takes a plain value, maps it into 0..1 with the parameter's own range and sets it with host
// notification, the way an automation change arrives.
void set (TarnwickAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void restore (TarnwickAudioProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** Every parameter's value and the preset name: what a user would lose. */
struct Snapshot
{
    // Normalised 0..1 values from getValue, indexed in the order getParameters returns them; nine
    // slots, the same count of PARAM children the missing-parameter test expects.
    std::array<float, 9> values {};
    juce::String presetName;

    static Snapshot of (TarnwickAudioProcessor& processor)
    {
        Snapshot s;
        const auto& parameters = processor.getParameters();

        for (int i = 0; i < parameters.size(); ++i)
            s.values[(size_t) i] = parameters[i]->getValue();

        // The preset name is a property of the state tree itself, not a parameter, so it is read
        // and compared separately.
        s.presetName = processor.getValueTreeState().state["presetName"].toString();
        return s;
    }

    // Exact float comparison: a restore must give back the very same normalised values.
    bool operator== (const Snapshot& other) const { return values == other.values && presetName == other.presetName; }
};

/** A processor moved away from every default, so that a restore that resets anything shows. */
void moveAwayFromDefaults (TarnwickAudioProcessor& processor)
{
    set (processor, "in_gain", 0.21f);
    set (processor, "grit", 0.9f);
    set (processor, "lint", 0.37f);
    set (processor, "dry_wet", 0.44f);
    set (processor, "out_gain", 0.66f);
    set (processor, "auto_gain", 0.0f);
    set (processor, "speaker", 1.0f);
    set (processor, "character", 0.08f);
    processor.getValueTreeState().state.setProperty ("presetName", "Jangler", nullptr);
}
} // namespace

TEST (HostState, RoundTripRestoresValuesPresetNameAndVersionIntoAFreshInstance)
{
    TarnwickAudioProcessor source;
    moveAwayFromDefaults (source);
    set (source, "bypass", 1.0f);
    const auto block = savedState (source);

    TarnwickAudioProcessor restored;
    restore (restored, block);

    EXPECT_TRUE (Snapshot::of (restored) == Snapshot::of (source));
    EXPECT_EQ (restored.getValueTreeState().state["pluginVersion"].toString(), "1.0.0");
    EXPECT_TRUE (restored.isBypassed());
}

TEST (HostState, SaveRightAfterAnAutomatedChangeStoresTheNewValue)
{
    // No message loop runs here, so the parameter state's timer never writes the new
    // value into its tree: only a save that flushes pending values sees it.
    TarnwickAudioProcessor source;
    set (source, "grit", 0.8f);
    const auto block = savedState (source);

    TarnwickAudioProcessor restored;
    restore (restored, block);
    EXPECT_NEAR (valueOf (restored, "grit"), 0.8f, valueTolerance);
}

TEST (HostState, SaveReplacesWhateverTheBlockHeldWithExactlyTheTree)
{
    TarnwickAudioProcessor processor;
    // A block already holding 1000 zero bytes: getStateInformation must replace its contents, not
    // append to them, or the comparison with the bare stream fails.
    juce::MemoryBlock block (1000, true);
    processor.getStateInformation (block);

    const auto expected = streamOf (processor.getValueTreeState().copyState());
    EXPECT_EQ (block, expected);
    // The stream opens with the tree's type name and its terminating null byte, seven bytes in
    // all.
    EXPECT_EQ (juce::String (static_cast<const char*> (block.getData()), 7),
               juce::String ("PARAMS") + juce::String::charToString (0));
}

TEST (HostState, StoredParamWithoutValueRestoresItsDefault)
{
    TarnwickAudioProcessor processor;
    auto tree = processor.getValueTreeState().copyState();
    // The copy is taken before grit moves to 0.9, so the restored tree has a grit child without a
    // value; the restore must give 0.5, not keep 0.9.
    tree.getChildWithProperty ("id", "grit").removeProperty ("value", nullptr);
    set (processor, "grit", 0.9f);

    restore (processor, streamOf (tree));
    EXPECT_NEAR (valueOf (processor, "grit"), 0.5f, valueTolerance);
}

TEST (HostState, MissingParamKeepsItsValueAndGetsAChildAfterTheStoredOnes)
{
    TarnwickAudioProcessor source;
    set (source, "grit", 0.2f);
    set (source, "lint", 0.2f);
    auto tree = source.getValueTreeState().copyState();
    // The restored tree lacks lint's child entirely; the restoring processor sets lint to 0.77
    // first, which must survive while grit takes its stored 0.2.
    tree.removeChild (tree.getChildWithProperty ("id", "lint"), nullptr);

    TarnwickAudioProcessor processor;
    set (processor, "lint", 0.77f);
    restore (processor, streamOf (tree));

    EXPECT_NEAR (valueOf (processor, "lint"), 0.77f, valueTolerance);
    EXPECT_NEAR (valueOf (processor, "grit"), 0.2f, valueTolerance);

    const auto state = processor.getValueTreeState().state;
    ASSERT_EQ (state.getNumChildren(), 9);
    // The missing child is appended after the eight stored ones, at index 8.
    EXPECT_EQ (state.getChild (8)["id"].toString(), "lint");
}

TEST (HostState, EmptyDataChangesNothing)
{
    TarnwickAudioProcessor processor;
    moveAwayFromDefaults (processor);
    const auto before = Snapshot::of (processor);

    // Null data, zero size, a single null byte and a negative size must each be ignored.
    processor.setStateInformation (nullptr, 0);
    const char byte = 0;
    processor.setStateInformation (&byte, 0);
    processor.setStateInformation (&byte, 1); // an empty type name
    processor.setStateInformation (&byte, -5);

    EXPECT_TRUE (Snapshot::of (processor) == before);
}

TEST (HostState, TreeOfAnotherTypeReplacesTheStateAndIsSavedAsSuch)
{
    TarnwickAudioProcessor source;
    set (source, "grit", 0.3f);
    auto tree = source.getValueTreeState().copyState();
    // Same properties and children under another type name, plus an unknown property and child:
    // all three must still be there after a restore and a save.
    juce::ValueTree other ("SOMETHING");
    other.copyPropertiesAndChildrenFrom (tree, nullptr);
    other.setProperty ("extra", 42, nullptr);
    other.appendChild (juce::ValueTree ("UNKNOWN"), nullptr);

    TarnwickAudioProcessor processor;
    restore (processor, streamOf (other));

    EXPECT_NEAR (valueOf (processor, "grit"), 0.3f, valueTolerance);

    TarnwickAudioProcessor reloaded;
    restore (reloaded, savedState (processor));
    const auto state = reloaded.getValueTreeState().state;
    EXPECT_EQ (state.getType().toString(), "SOMETHING");
    EXPECT_EQ ((int) state["extra"], 42);
    EXPECT_TRUE (state.getChildWithName ("UNKNOWN").isValid());
}

TEST (HostState, StoredValuesOutsideTheRangeOrNotFiniteStayLegal)
{
    struct Case
    {
        const char* label;
        juce::var stored;
        float expected;
    };

    // 7 and -3 clamp to the range ends, 0.337 snaps to the 0.01 step, text reads as 0, and NaN and
    // infinity fall back to grit's default 0.5.
    const std::array<Case, 6> cases { {
        { "above the range", 7.0, 1.0f },
        { "below the range", -3.0, 0.0f },
        { "off the 0.01 grid", 0.337, 0.34f },
        { "text", "loud", 0.0f },
        { "NaN", std::nan (""), 0.5f },
        { "infinity", std::numeric_limits<double>::infinity(), 0.5f },
    } };

    for (const auto& c : cases)
    {
        TarnwickAudioProcessor processor;
        auto tree = processor.getValueTreeState().copyState();
        tree.getChildWithProperty ("id", "grit").setProperty ("value", c.stored, nullptr);
        // Moved away after the copy, so a restore that ignored the stored value would leave 0.9
        // and fail every case.
        set (processor, "grit", 0.9f);

        restore (processor, streamOf (tree));
        EXPECT_NEAR (valueOf (processor, "grit"), c.expected, valueTolerance) << c.label;
    }
}

TEST (HostState, EveryTruncationOfAValidBlockKeepsOrRestoresEachValue)
{
    TarnwickAudioProcessor source;
    moveAwayFromDefaults (source);
    const auto block = savedState (source);
    const auto stored = Snapshot::of (source);

    // Every prefix of the saved block, from zero bytes to one short of the whole.
    for (size_t length = 0; length < block.getSize(); ++length)
    {
        SCOPED_TRACE (length);
        // A fresh processor per length, so each cut starts from defaults.
        TarnwickAudioProcessor processor;
        const auto before = Snapshot::of (processor);
        processor.setStateInformation (block.getData(), (int) length);

        // A cut block restores what it still holds, a value cut short reads as 0, and
        // every other parameter keeps its value (here the default).
        const auto after = Snapshot::of (processor);

        for (size_t i = 0; i < after.values.size(); ++i)
            EXPECT_TRUE (after.values[i] == before.values[i] || after.values[i] == stored.values[i]
                         || after.values[i] == 0.0f)
                << "parameter " << i << " = " << after.values[i];
    }
}

TEST (HostState, RandomAndHostileBytesNeverCrashOrHang)
{
    // A fixed seed keeps the 3000 byte strings the same on every run.
    std::mt19937 random (20261213);
    std::uniform_int_distribution<int> byte (0, 255);
    std::uniform_int_distribution<int> length (1, 600);

    // One processor for all runs, so each run starts from whatever state the previous bytes left
    // behind.
    TarnwickAudioProcessor processor;

    for (int run = 0; run < 3000; ++run)
    {
        juce::MemoryBlock data ((size_t) length (random));

        for (size_t i = 0; i < data.getSize(); ++i)
            data[i] = (char) byte (random);

        processor.setStateInformation (data.getData(), (int) data.getSize());

        // Normalised values must stay in 0..1 whatever the bytes held.
        for (auto* parameter : processor.getParameters())
            ASSERT_TRUE (parameter->getValue() >= 0.0f && parameter->getValue() <= 1.0f) << "run " << run;
    }

    // The state is still one that saves and restores.
    TarnwickAudioProcessor restored;
    restore (restored, savedState (processor));
    EXPECT_TRUE (Snapshot::of (restored) == Snapshot::of (processor));
}
