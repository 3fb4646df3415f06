// The processor's frame: identity, parameters, layouts and programs.

#include "engine/TarnwickAudioProcessor.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// One row for each parameter the processor must declare, in the order getParameters returns them.
// isBool says whether the parameter must be an AudioParameterBool, and defaultValue is the
// normalised value that both getDefaultValue and getValue must report on a fresh instance.
struct ParameterRow
{
    const char* id;
    const char* name;
    bool isBool;
    float defaultValue;
};

// Row i is compared with parameters[i], so reordering this table or the processor's declarations
// breaks the test. Each float row has a 0..1 range, so its default of 0.5 sits at mid-range.
constexpr std::array<ParameterRow, 9> parameterTable { {
    { "in_gain", "In Gain", false, 0.5f },
    { "grit", "Grit", false, 0.5f },
    { "lint", "Lint", false, 0.5f },
    { "dry_wet", "Grit Blend", false, 1.0f },
    { "out_gain", "Out Gain", false, 0.5f },
    { "auto_gain", "Auto Gain On", true, 1.0f },
    { "speaker", "Speaker Mode", true, 0.0f },
    { "character", "Character", false, 0.5f },
    { "bypass", "Bypass", true, 0.0f },
} };
} // namespace

TEST (TarnwickAudioProcessor, FreshInstanceHasDefaultsSilentLevelsAndItsProperties)
{
    TarnwickAudioProcessor processor;
    // The state tree is read straight after construction, before any audio or host call has
    // touched it.
    const auto state = processor.getValueTreeState().state;

    EXPECT_EQ (processor.getName(), "Ferrowind");
    EXPECT_FLOAT_EQ (processor.getInputLevelDb(), -100.0f);
    EXPECT_FLOAT_EQ (processor.getOutputLevelDb(), -100.0f);
    EXPECT_EQ (processor.getAveragedLevel(), 0.0f);
    EXPECT_FALSE (processor.isBypassed());

    EXPECT_EQ (state.getType().toString(), "PARAMS");
    // This guard stops the test before getPropertyName reads indices 0 and 1. The checks below pin
    // presetName to index 0 and pluginVersion to index 1, not just their presence.
    ASSERT_GE (state.getNumProperties(), 2);
    EXPECT_EQ (state.getPropertyName (0).toString(), "presetName");
    EXPECT_EQ (state.getPropertyName (1).toString(), "pluginVersion");
    EXPECT_EQ (state["presetName"].toString(), "Default");
    EXPECT_EQ (state["pluginVersion"].toString(), "1.0.0");
}

TEST (TarnwickAudioProcessor, DeclaresTheNineParametersInOrderWithVersionHintTwo)
{
    TarnwickAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stopping on a size mismatch keeps parameters[(int) i] in range for every row.
    ASSERT_EQ (parameters.size(), (int) parameterTable.size());

    for (size_t i = 0; i < parameterTable.size(); ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);

        // A null result means the parameter is not ranged; ASSERT ends this row before it is
        // dereferenced.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (64), row.name);
        EXPECT_EQ (parameter->getVersionHint(), 2);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), row.defaultValue);
        EXPECT_FLOAT_EQ (parameter->getValue(), row.defaultValue);
        EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr, row.isBool);

        // Float parameters must be linear (skew 1) over 0..1 in steps of 0.01; bool rows skip this
        // check.
        if (! row.isBool)
        {
            const auto& range = parameter->getNormalisableRange();
            EXPECT_EQ (range.start, 0.0f);
            EXPECT_EQ (range.end, 1.0f);
            EXPECT_FLOAT_EQ (range.interval, 0.01f);
            EXPECT_EQ (range.skew, 1.0f);
        }
    }
}

TEST (TarnwickAudioProcessor, FloatParametersSnapToHundredths)
{
    TarnwickAudioProcessor processor;
    auto* grit = processor.getValueTreeState().getParameter ("grit");

    // With a 0..1 range, normalised 0.333 snaps to the 0.01 interval, so the stored value is 0.33.
    grit->setValueNotifyingHost (0.333f);

    EXPECT_NEAR (processor.getValueTreeState().getRawParameterValue ("grit")->load(), 0.33f, 1.0e-6f);
}

TEST (TarnwickAudioProcessor, BypassParameterIsTheSameBypassObjectOnEveryCall)
{
    TarnwickAudioProcessor processor;
    auto* bypass = processor.getBypassParameter();

    ASSERT_NE (bypass, nullptr);
    // Repeated calls must return the pointer the value tree state holds for "bypass". If they did
    // not, host bypass and the "bypass" parameter could diverge.
    EXPECT_EQ (bypass, processor.getBypassParameter());
    EXPECT_EQ (bypass, processor.getValueTreeState().getParameter ("bypass"));
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (bypass->getDefaultValue(), 0.0f);

    // Setting the normalised value to 1.0 must be visible at once through isBypassed.
    bypass->setValueNotifyingHost (1.0f);
    EXPECT_TRUE (processor.isBypassed());
}

TEST (TarnwickAudioProcessor, AcceptsExactlyMonoAndStereoWithTheSameSetOnBothSides)
{
    using Set = juce::AudioChannelSet;

    struct Case
    {
        const char* label;
        Set input, output;
        bool accepted;
    };

    // Only mono/mono and stereo/stereo are accepted. Two discrete channels count as a different
    // set from stereo, so the same channel count alone is not enough.
    const std::array<Case, 8> cases { {
        { "mono/mono", Set::mono(), Set::mono(), true },
        { "stereo/stereo", Set::stereo(), Set::stereo(), true },
        { "mono/stereo", Set::mono(), Set::stereo(), false },
        { "stereo/mono", Set::stereo(), Set::mono(), false },
        { "disabled/stereo", Set::disabled(), Set::stereo(), false },
        { "stereo/disabled", Set::stereo(), Set::disabled(), false },
        { "5.1/5.1", Set::create5point1(), Set::create5point1(), false },
        { "discrete 2/discrete 2", Set::discreteChannels (2), Set::discreteChannels (2), false },
    } };

    TarnwickAudioProcessor processor;

    for (const auto& c : cases)
    {
        // Each case builds a layout of exactly one input bus and one output bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), c.accepted) << c.label;
    }
}

TEST (TarnwickAudioProcessor, HasOneEmptyProgramAndNoMidiNoTail)
{
    TarnwickAudioProcessor processor;

    // Neither an out-of-range program index nor a rename takes effect: there is still one program,
    // at index 0, with an empty name. An out-of-range index such as 7 also reads back empty.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_TRUE (processor.getProgramName (7).isEmpty());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}
