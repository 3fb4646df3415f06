/*
 * Declares the processor with its stages, value mappings and metering state. The audio thread
 * writes inputLevel, outputLevel and averagedLevel as atomics, and the editor reads them through
 * the getters. The parameter pointers are bound once in the constructor and read without checks in
 * processChain. The grit offsets and dynamics settings are set in the constructor and only read
 * after that.
 */
#pragma once

#include "editor/TaLookAndFeel.h"
#include "engine/AutoGain.h"
#include "engine/Saturator.h"
#include "engine/SpeakerFilterBank.h"
#include "engine/TaBallisticsFilter.h"
#include "engine/TaCompressor.h"
#include "engine/TaLimiter2.h"
#include "engine/ToneFilterBank.h"
#include "engine/ValueMapping.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

// A forward declaration is enough, because only a unique_ptr to it is held here.
class PresetManager;

/** The Ferrowind plug-in instance: parameters, host state, signal chain and the
    levels that the editor shows. */
class TarnwickAudioProcessor : public juce::AudioProcessor
{
public:
    TarnwickAudioProcessor();
    // Defined in the .cpp, where PresetManager is a complete type; the unique_ptr needs that type
    // to delete it.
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

    // Static, so the constructor can build valueTreeState from it in its initialiser list.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return valueTreeState; }
    bool isBypassed() const;
    float getInputLevelDb() const noexcept;
    float getOutputLevelDb() const noexcept;
    // This level is linear, not decibels. For stereo it is the sum of both channels' RMS values,
    // and it changes once per averaging window.
    float getAveragedLevel() const noexcept { return averagedLevel.load(); }
    // The constructor always creates the manager, so this reference is valid for the processor's
    // lifetime.
    PresetManager& getPresetManager() noexcept { return *presetManager; }
    TaLookAndFeel& getPluginLookAndFeel() noexcept { return lookAndFeel; }

    /** The gains, in decibels, that one "grit" value gives the four grit-driven stages. */
    struct GritStageGains
    {
        // Grit mapped to decibels, from -30 to 30.
        float gritDb;
        // gritDb negated, and never lower than minus gritCeilingDb.
        float compensationDb;
        float inputSaturatorPreDb;
        float inputSaturatorPostDb;
        float compressorMakeupDb;
        // 0 when gritDb is 0 or more; otherwise compensationDb, which is then positive.
        float limiterMakeupDb;
        float outputSaturatorPreDb;
        float outputSaturatorPostDb;
    };

    // Reads only the mapping and members fixed after construction.
    GritStageGains getGritStageGains (float gritValue) const noexcept;

    /** The "lint" and "character" values last handed to the filter banks. */
    float getAppliedLint() const noexcept { return lastLint; }
    float getAppliedCharacter() const noexcept { return lastCharacter; }

private:
    void processChain (juce::AudioBuffer<float>& buffer);

    ToneFilterBank toneBank;
    Saturator inputSaturator;
    AutoGain autoGain;
    TaCompressor compressor;
    TaLimiter2 limiter;
    SpeakerFilterBank speakerBank;
    Saturator outputSaturator;
    // Both ramp over 0.25 s toward the gain that processChain sets on each piece.
    juce::dsp::Gain<float> inputGain, outputGain;
    juce::dsp::DryWetMixer<float> inputSaturatorMix, dynamicsMix, outputSaturatorMix;
    TaBallisticsFilter inputEnvelope, outputEnvelope, autoGainEnvelope;
    // Scratch buffers sized in prepareToPlay; their sample count sets the piece length in
    // processBlock.
    juce::AudioBuffer<float> inputEnvelopeBuffer, outputEnvelopeBuffer, autoGainEnvelopeBuffer;
    std::atomic<float> inputLevel { 0.0f };
    std::atomic<float> outputLevel { 0.0f };
    ValueMapping gritMapping, inGainMapping, outGainMapping;
    // prepareToPlay multiplies this by the sample rate to get averagingWindowSamples.
    float averagingTimeMs = 0.0f;
    int averagingWindowSamples = 0;
    std::atomic<float> averagedLevel { 0.0f };
    // A running sum and count of block-end values, reset when a window completes.
    float averagedLevelSum = 0.0f;
    int averagedLevelCount = 0;
    int averagingSampleCount = 0;

    juce::AudioProcessorValueTreeState valueTreeState;

    // These point into valueTreeState's parameters, so they stay valid for as long as it exists.
    std::atomic<float>* inGainParameter = nullptr;
    std::atomic<float>* gritParameter = nullptr;
    std::atomic<float>* outGainParameter = nullptr;
    std::atomic<float>* lintParameter = nullptr;
    std::atomic<float>* dryWetParameter = nullptr;
    std::atomic<float>* autoGainParameter = nullptr;
    std::atomic<float>* speakerParameter = nullptr;
    std::atomic<float>* characterParameter = nullptr;

    // Fixed after construction: the offsets around "grit" and the dynamics settings.
    float inputSaturatorPreOffsetDb = 0.0f;
    float inputSaturatorPostOffsetDb = 0.0f;
    float outputSaturatorPreOffsetDb = 0.0f;
    float outputSaturatorPostOffsetDb = 0.0f;
    float compressorThresholdDb = 0.0f;
    float compressorRatio = 0.0f;
    float compressorMakeupOffsetDb = 0.0f;
    float limiterThresholdDb = 0.0f;
    float limiterMakeupDb = 0.0f;
    float gritCeilingDb = 0.0f;

    // Starting at 0 means the first piece retunes the banks, unless the incoming value is also
    // about 0.
    float lastCharacter = 0.0f;
    float lastLint = 0.0f;

    // Declared after valueTreeState: the manager listens to the state tree and must be
    // deleted while the tree still exists.
    std::unique_ptr<PresetManager> presetManager;

    TaLookAndFeel lookAndFeel; // last: built after, and destroyed before, everything above

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickAudioProcessor)
};
