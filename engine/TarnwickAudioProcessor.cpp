#include "engine/TarnwickAudioProcessor.h"

#include "engine/StateTreeReader.h"
#include "presets/PresetManager.h"

namespace
{
constexpr int parameterVersionHint = 2;

juce::ParameterID parameterId (const char* identifier)
{
    return { identifier, parameterVersionHint };
}
} // namespace

TarnwickAudioProcessor::TarnwickAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "PARAMS", createParameterLayout())
{
    auto state = valueTreeState.state;
    state.setProperty ("presetName", "Default", nullptr);
    state.setProperty ("pluginVersion", "1.0.0", nullptr);

    presetManager = std::make_unique<PresetManager> (valueTreeState);
}

TarnwickAudioProcessor::~TarnwickAudioProcessor() = default;

const juce::String TarnwickAudioProcessor::getName() const { return "Ferrowind"; }

void TarnwickAudioProcessor::prepareToPlay (double, int) {}

void TarnwickAudioProcessor::releaseResources() {}

void TarnwickAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}

double TarnwickAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarnwickAudioProcessor::acceptsMidi() const { return false; }
bool TarnwickAudioProcessor::producesMidi() const { return false; }
bool TarnwickAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TarnwickAudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}

bool TarnwickAudioProcessor::hasEditor() const { return true; }

int TarnwickAudioProcessor::getNumPrograms() { return 1; }
int TarnwickAudioProcessor::getCurrentProgram() { return 0; }
void TarnwickAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnwickAudioProcessor::getProgramName (int) { return {}; }
void TarnwickAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::AudioProcessorValueTreeState::ParameterLayout TarnwickAudioProcessor::createParameterLayout()
{
    using Float = juce::AudioParameterFloat;
    using Bool = juce::AudioParameterBool;

    // The (id, name, min, max, default) constructor gives every float a step of 0.01.
    return {
        std::make_unique<Float> (parameterId ("in_gain"), "In Gain", 0.0f, 1.0f, 0.5f),
        std::make_unique<Float> (parameterId ("grit"), "Grit", 0.0f, 1.0f, 0.5f),
        std::make_unique<Float> (parameterId ("lint"), "Lint", 0.0f, 1.0f, 0.5f),
        std::make_unique<Float> (parameterId ("dry_wet"), "Grit Blend", 0.0f, 1.0f, 1.0f),
        std::make_unique<Float> (parameterId ("out_gain"), "Out Gain", 0.0f, 1.0f, 0.5f),
        std::make_unique<Bool> (parameterId ("auto_gain"), "Auto Gain On", true),
        std::make_unique<Bool> (parameterId ("speaker"), "Speaker Mode", false),
        std::make_unique<Float> (parameterId ("character"), "Character", 0.0f, 1.0f, 0.5f),
        std::make_unique<Bool> (parameterId ("bypass"), "Bypass", false, juce::AudioParameterBoolAttributes()),
    };
}

juce::AudioProcessorParameter* TarnwickAudioProcessor::getBypassParameter() const
{
    return valueTreeState.getParameter ("bypass");
}

bool TarnwickAudioProcessor::isBypassed() const
{
    return getBypassParameter()->getValue() >= 0.5f;
}

float TarnwickAudioProcessor::getInputLevelDb() const noexcept
{
    return juce::Decibels::gainToDecibels (inputLevel.load());
}

float TarnwickAudioProcessor::getOutputLevelDb() const noexcept
{
    return juce::Decibels::gainToDecibels (outputLevel.load());
}

bool TarnwickAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == output;
}

void TarnwickAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // copyState flushes parameter values that the state's timer has not yet written
    // into the tree, so a save right after an automated change stores the new value.
    juce::MemoryOutputStream stream (destData, false);
    valueTreeState.copyState().writeToStream (stream);
}

void TarnwickAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    if (sizeInBytes <= 0)
        return;

    auto tree = StateTreeReader::fromStream (data, static_cast<size_t> (sizeInBytes));

    if (tree.isValid())
        StateTreeReader::install (valueTreeState, tree);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarnwickAudioProcessor();
}
