#pragma once

#include "editor/TaLookAndFeel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class PresetManager;

/** The Ferrowind plug-in instance: parameters, host state, signal chain and the
    levels that the editor shows. */
class TarnwickAudioProcessor : public juce::AudioProcessor
{
public:
    TarnwickAudioProcessor();
    ~TarnwickAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorParameter* getBypassParameter() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    bool isBypassed() const;
    float getInputLevelDb() const noexcept;
    float getOutputLevelDb() const noexcept;
    float getAveragedLevel() const noexcept { return averagedLevel.load(); }
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    TaLookAndFeel& getPluginLookAndFeel() noexcept { return lookAndFeel; }

private:
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevel { 0.0f };
    std::atomic<float> averagedLevel { 0.0f };

    juce::AudioProcessorValueTreeState valueTreeState;

    // Declared after valueTreeState: the manager listens to the state tree and must be
    // deleted while the tree still exists.
    std::unique_ptr<PresetManager> presetManager;

    TaLookAndFeel lookAndFeel; // last: built after, and destroyed before, everything above

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickAudioProcessor)
};
