/*
 * Runs the plug-in's mono or stereo signal chain and publishes its meter levels and host state.
 * The constructor fixes the stage settings and binds raw parameter pointers. prepareToPlay sizes
 * every stage and three envelope scratch buffers. processBlock cuts oversized blocks into
 * prepared-size pieces and hands each one to processChain. processChain reads the parameters once
 * per piece and runs auto gain, input gain, the input saturator, the tone bank, compressor and
 * limiter, the output saturator, the speaker bank and output gain. Saving and restoring state goes
 * through the preset manager.
 */
#include "engine/TarnwickAudioProcessor.h"

#include "editor/TarnwickAudioProcessorEditor.h"
#include "engine/GainTarget.h"
#include "engine/StateTreeReader.h"
#include "presets/PresetManager.h"

namespace
{
// JUCE's parameter version hint; every parameter in the layout gets this same value.
constexpr int parameterVersionHint = 2;

juce::ParameterID parameterId (const char* identifier) { return { identifier, parameterVersionHint }; }

// The envelopes' coefficient for a time t is exp(-2*pi*1000 / (fs * t)); handing it
// 2*pi times a time constant gives the one-pole smoother exp(-1000 / (fs * tau)).
float ballisticsTime (double timeConstantMs)
{
    // Example: 10 ms is passed as 62.83, so at 48 kHz the coefficient is exp(-1000 / (48000 * 10))
    // ≈ 0.9979 per sample.
    return static_cast<float> (timeConstantMs * juce::MathConstants<double>::twoPi);
}

// Sets RMS detection, with attack and release given as one-pole time constants in milliseconds.
void configureRmsEnvelope (TaBallisticsFilter& envelope, double attackMs, double releaseMs)
{
    envelope.setLevelCalculationType (juce::dsp::BallisticsFilterLevelCalculationType::RMS);
    envelope.setAttackTime (ballisticsTime (attackMs));
    envelope.setReleaseTime (ballisticsTime (releaseMs));
}

using ReplacingContext = juce::dsp::ProcessContextReplacing<float>;
using NonReplacingContext = juce::dsp::ProcessContextNonReplacing<float>;
} // namespace

// Stereo in and out by default; isBusesLayoutSupported also accepts mono when the input matches
// the output.
TarnwickAudioProcessor::TarnwickAudioProcessor() :
    juce::AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    valueTreeState (*this, nullptr, "PARAMS", createParameterLayout())
{
    // getGritStageGains reads these offsets. Each saturator's pre gain drops by as much as its
    // post gain rises: with grit at 0 dB the input saturator is driven at -10 dB, and its output
    // is lifted by 10 dB.
    inputSaturatorPreOffsetDb = -10.0f;
    inputSaturatorPostOffsetDb = 10.0f;
    outputSaturatorPreOffsetDb = -5.0f;
    outputSaturatorPostOffsetDb = 5.0f;
    compressorThresholdDb = -23.0f;
    compressorRatio = 4.5f;
    compressorMakeupOffsetDb = 0.22222137f;
    limiterThresholdDb = -15.0f;
    limiterMakeupDb = -6.0f;
    // Caps the compensation at -30 dB. gritMapping also ends at 30 dB, so this cap only matters if
    // that mapping's end is raised.
    gritCeilingDb = 30.0f;

    // These are raw atomic values in each parameter's own range. An unknown ID gives null, which
    // the asserts below catch in debug builds.
    inGainParameter = valueTreeState.getRawParameterValue ("in_gain");
    gritParameter = valueTreeState.getRawParameterValue ("grit");
    outGainParameter = valueTreeState.getRawParameterValue ("out_gain");
    lintParameter = valueTreeState.getRawParameterValue ("lint");
    dryWetParameter = valueTreeState.getRawParameterValue ("dry_wet");
    autoGainParameter = valueTreeState.getRawParameterValue ("auto_gain");
    speakerParameter = valueTreeState.getRawParameterValue ("speaker");
    characterParameter = valueTreeState.getRawParameterValue ("character");

    for ([[maybe_unused]] auto* parameter :
         { inGainParameter, gritParameter, outGainParameter, lintParameter, dryWetParameter, autoGainParameter,
           speakerParameter, characterParameter })
        jassert (parameter != nullptr); // processBlock reads through them unchecked

    autoGain.setTargetDb (-15.0f);

    // Threshold and ratio stay fixed from here on; processChain replaces only the make-up gain,
    // once per piece, from grit.
    compressor.setRatio (compressorRatio);
    compressor.setThresholdDb (compressorThresholdDb);
    compressor.setAttackMs (117.2f);
    compressor.setReleaseMs (22.9f);
    compressor.setKneeDb (15.0f);
    compressor.setMakeupGainDb (compressorMakeupOffsetDb);

    // These override the TaLimiter2 defaults of 0 dB threshold, 0 dB make-up and 30 ms release,
    // while ratio 100 and 5 ms attack stay. processChain overwrites the make-up on every piece.
    limiter.setThresholdDb (limiterThresholdDb);
    limiter.setMakeupGainDb (limiterMakeupDb);
    limiter.setReleaseMs (15.0f);

    // The 0.25 s ramp makes the per-piece gain updates from processChain glide instead of
    // stepping.
    for (auto* gain : { &inputGain, &outputGain })
    {
        gain->setGainLinear (1.0f);
        gain->setRampDurationSeconds (0.25);
    }

    // Each mix starts fully wet until the first piece applies the Grit Blend value.
    for (auto* mix : { &inputSaturatorMix, &dynamicsMix, &outputSaturatorMix })
    {
        mix->setMixingRule (juce::dsp::DryWetMixingRule::linear);
        mix->setWetMixProportion (1.0f);
    }

    configureRmsEnvelope (inputEnvelope, 300.0, 600.0);
    configureRmsEnvelope (outputEnvelope, 300.0, 600.0);
    configureRmsEnvelope (autoGainEnvelope, 300.0, 300.0);

    // The kind is linear by default, so control values 0 to 1 map to -30..30 dB of grit and
    // -35..35 dB of gain; the 0.5 default gives 0 dB for each.
    gritMapping.setStart (0.0f, -30.0f);
    gritMapping.setEnd (1.0f, 30.0f);
    inGainMapping.setStart (0.0f, -35.0f);
    inGainMapping.setEnd (1.0f, 35.0f);
    outGainMapping.setStart (0.0f, -35.0f);
    outGainMapping.setEnd (1.0f, 35.0f);

    // A ValueTree copy shares its data, so these properties land in valueTreeState's own tree.
    auto state = valueTreeState.state;
    state.setProperty ("presetName", "Default", nullptr);
    state.setProperty ("pluginVersion", "1.0.0", nullptr);

    presetManager = std::make_unique<PresetManager> (valueTreeState);
}

TarnwickAudioProcessor::~TarnwickAudioProcessor() = default;

const juce::String TarnwickAudioProcessor::getName() const { return "Ferrowind"; }

// The spec takes the input channel count, so every stage and scratch buffer is sized for the input
// bus.
void TarnwickAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    const auto numChannels = getTotalNumInputChannels();
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maximumExpectedSamplesPerBlock),
                                        static_cast<juce::uint32> (numChannels) };

    toneBank.prepare (spec);
    inputSaturator.prepare (spec);
    autoGain.prepare (spec);
    compressor.prepare (spec);
    limiter.prepare (spec);
    speakerBank.prepare (spec);
    outputSaturator.prepare (spec);
    inputGain.prepare (spec);
    outputGain.prepare (spec);
    inputSaturatorMix.prepare (spec);
    dynamicsMix.prepare (spec);
    outputSaturatorMix.prepare (spec);
    autoGainEnvelope.prepare (spec);
    inputEnvelope.prepare (spec);
    outputEnvelope.prepare (spec);

    // Each buffer holds one block of envelope output per channel. processBlock uses their sample
    // count as the piece length, and processChain takes sub-blocks of them.
    for (auto* envelopeBuffer : { &inputEnvelopeBuffer, &outputEnvelopeBuffer, &autoGainEnvelopeBuffer })
        envelopeBuffer->setSize (numChannels, maximumExpectedSamplesPerBlock);

    // processChain publishes a new average once its running sample count reaches this value; a
    // window of 0 makes every piece publish its own value.
    averagingWindowSamples = juce::roundToInt (static_cast<float> (sampleRate) * averagingTimeMs * 0.001f);

    // Restarts the averaging, so no partial sum from an earlier rate or block size carries over.
    averagedLevelCount = 0;
    averagingSampleCount = 0;
    averagedLevel = 0.0f;
    averagedLevelSum = 0.0f;
}

// The scratch buffers keep their size until the next prepareToPlay.
void TarnwickAudioProcessor::releaseResources() {}

void TarnwickAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // The host's buffer passes through unchanged; the envelopes, meters and averaged level keep
    // their last values.
    if (isBypassed())
        return;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto preparedSamples = inputEnvelopeBuffer.getNumSamples();

    // An empty block has no last sample to publish. A block with more channels than
    // prepared (or any block before prepareToPlay) would overrun the stages' buffers, so
    // it passes through untouched; so does every block after a prepareToPlay with a
    // largest block of 0 samples, which leaves no piece size to split it into.
    if (numSamples == 0 || numChannels == 0 || numChannels > inputEnvelopeBuffer.getNumChannels()
        || preparedSamples == 0)
        return;

    // Flushes denormals for the rest of this call, which covers every piece.
    juce::ScopedNoDenormals noDenormals;

    // Clears output channels that have no input. The layouts that isBusesLayoutSupported accepts
    // have equal counts, and with them this loop does nothing.
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    if (numSamples <= preparedSamples)
    {
        processChain (buffer);
        return;
    }

    // A host that breaks its promised block size gets the chain in prepared-size pieces,
    // each through a view of the host's buffer (no allocation for up to 32 channels).
    for (int start = 0; start < numSamples; start += preparedSamples)
    {
        // The buffer is built on the host's pointers with a start offset, so it refers to the
        // host's data. Example: 1000 samples with 512 prepared run as pieces of 512 and 488. The
        // meters and averaged level then come from each piece in turn.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), numChannels, start,
                                        std::min (preparedSamples, numSamples - start));
        processChain (piece);
    }
}

// Only the mapping and members that are fixed after construction feed the result, so one grit
// value always gives the same gains.
TarnwickAudioProcessor::GritStageGains TarnwickAudioProcessor::getGritStageGains (float gritValue) const noexcept
{
    const auto gritDb = gritMapping.map (gritValue);
    // Example: grit 1.0 gives gritDb 30 and compensation -30, and grit 0 gives gritDb -30 and
    // compensation +30.
    const auto compensationDb = -std::min (gritDb, gritCeilingDb);

    // Worked example at grit 0 (gritDb -30): the input saturator gets -40 pre and +40 post, the
    // output saturator -35 and +35, and the limiter +30 dB of make-up. At grit 1 the limiter gets
    // 0, and the saturators get 20/-20 and 25/-25.
    return { gritDb,
             compensationDb,
             gritDb + inputSaturatorPreOffsetDb,
             compensationDb + inputSaturatorPostOffsetDb,
             gritDb + compressorMakeupOffsetDb,
             gritDb >= 0.0f ? 0.0f : compensationDb,
             gritDb + outputSaturatorPreOffsetDb,
             compensationDb + outputSaturatorPostOffsetDb };
}

// processBlock only ever passes at least one sample here, and no more than the prepared size,
// which the sub-blocks of the scratch buffers depend on.
void TarnwickAudioProcessor::processChain (juce::AudioBuffer<float>& buffer)
{
    const auto numSamples = static_cast<size_t> (buffer.getNumSamples());
    const auto numChannels = static_cast<size_t> (buffer.getNumChannels());
    const auto lastSample = buffer.getNumSamples() - 1;

    juce::dsp::AudioBlock<float> block (buffer);
    // These views are cut to this piece's channels and samples, so copies between them and block
    // match in shape.
    auto inputEnvelopeBlock = juce::dsp::AudioBlock<float> (inputEnvelopeBuffer)
                                  .getSubsetChannelBlock (0, numChannels)
                                  .getSubBlock (0, numSamples);
    auto outputEnvelopeBlock = juce::dsp::AudioBlock<float> (outputEnvelopeBuffer)
                                   .getSubsetChannelBlock (0, numChannels)
                                   .getSubBlock (0, numSamples);
    auto autoGainEnvelopeBlock = juce::dsp::AudioBlock<float> (autoGainEnvelopeBuffer)
                                     .getSubsetChannelBlock (0, numChannels)
                                     .getSubBlock (0, numSamples);

    // Each parameter is read once per piece, so a change made during processing takes effect from
    // the next piece.
    const auto inGainValue = inGainParameter->load();
    const auto gritValue = gritParameter->load();
    const auto outGainValue = outGainParameter->load();
    const auto lintValue = lintParameter->load();
    const auto dryWetValue = dryWetParameter->load();
    // Bool parameters hold 0 or 1 in their raw value.
    const auto autoGainOn = autoGainParameter->load() != 0.0f;
    const auto speakerOn = speakerParameter->load() != 0.0f;
    const auto characterValue = characterParameter->load();

    const auto grit = getGritStageGains (gritValue);

    GainTarget::setDecibels (inputGain, inGainMapping.map (inGainValue));
    inputSaturator.setPreGainDb (grit.inputSaturatorPreDb);
    inputSaturator.setPostGainDb (grit.inputSaturatorPostDb);
    compressor.setMakeupGainDb (grit.compressorMakeupDb);
    limiter.setMakeupGainDb (grit.limiterMakeupDb);
    outputSaturator.setPreGainDb (grit.outputSaturatorPreDb);
    outputSaturator.setPostGainDb (grit.outputSaturatorPostDb);
    GainTarget::setDecibels (outputGain, outGainMapping.map (outGainValue));
    speakerBank.setEnabled (speakerOn);

    // lastLint and lastCharacter start at 0. Until a value first moves away from 0, the banks keep
    // the settings they were built with.
    if (! juce::approximatelyEqual (lintValue, lastLint))
    {
        toneBank.setLint (lintValue);
        speakerBank.setLint (lintValue);
        lastLint = lintValue;
    }

    if (! juce::approximatelyEqual (characterValue, lastCharacter))
    {
        toneBank.setCharacter (characterValue);
        speakerBank.setCharacter (characterValue);
        lastCharacter = characterValue;
    }

    autoGain.enable();

    // All three mixers share the Grit Blend value.
    for (auto* mix : { &inputSaturatorMix, &dynamicsMix, &outputSaturatorMix })
        mix->setWetMixProportion (dryWetValue);

    // The input envelope buffer doubles as scratch here. It keeps the unprocessed input for the
    // auto-gain-off copy below, and the input envelope overwrites it afterwards.
    inputEnvelopeBlock.copyFrom (block);
    autoGain.process (buffer);
    // Taken after auto gain runs, so the averaged level follows the auto gain output whether or
    // not that output is kept.
    autoGainEnvelopeBlock.copyFrom (block);

    // With auto gain off the stage still measures and adapts, but its output is dropped.
    if (! autoGainOn)
        block.copyFrom (inputEnvelopeBlock);

    autoGainEnvelope.process (ReplacingContext (autoGainEnvelopeBlock));
    // The input meter reads after input gain and before any saturation.
    inputGain.process (ReplacingContext (block));
    inputEnvelope.process (NonReplacingContext (block, inputEnvelopeBlock));

    // Each mixer stores the dry signal before its stage and blends after it. The dynamics mixer
    // treats compressor and limiter as a single unit.
    inputSaturatorMix.pushDrySamples (block);
    inputSaturator.process (buffer);
    inputSaturatorMix.mixWetSamples (block);

    toneBank.process (buffer);

    dynamicsMix.pushDrySamples (block);
    compressor.process (buffer);
    limiter.process (buffer);
    dynamicsMix.mixWetSamples (block);

    outputSaturatorMix.pushDrySamples (block);
    outputSaturator.process (buffer);
    outputSaturatorMix.mixWetSamples (block);

    speakerBank.process (buffer);
    outputGain.process (ReplacingContext (block));
    // The output meter reads the signal after output gain.
    outputEnvelope.process (NonReplacingContext (block, outputEnvelopeBlock));

    if (numChannels > 1)
    {
        // Input and output show the mean of the two channels, the averaged level their sum.
        for (auto* envelopeBuffer : { &inputEnvelopeBuffer, &outputEnvelopeBuffer })
        {
            // Channel 1 is added into channel 0 and the sum halved: 0.2 and 0.4 give 0.3. Only
            // channel 0 is read afterwards.
            envelopeBuffer->addFrom (0, 0, *envelopeBuffer, 1, 0, buffer.getNumSamples());
            envelopeBuffer->applyGain (0.5f);
        }

        // Here there is no halving: 0.2 and 0.4 give 0.6.
        autoGainEnvelopeBuffer.addFrom (0, 0, autoGainEnvelopeBuffer, 1, 0, buffer.getNumSamples());
    }

    // Only the last sample of each piece reaches the meters, and the atomics let the editor's
    // thread read them.
    inputLevel = inputEnvelopeBuffer.getSample (0, lastSample);
    outputLevel = outputEnvelopeBuffer.getSample (0, lastSample);

    // Each piece adds one value, whatever its length. Example: with a 4800-sample window and
    // 512-sample pieces, the tenth piece (5120 samples) publishes the mean of ten values.
    averagedLevelSum += autoGainEnvelopeBuffer.getSample (0, lastSample);
    averagedLevelCount += 1;
    averagingSampleCount += buffer.getNumSamples();

    if (averagingSampleCount >= averagingWindowSamples)
    {
        // The count is at least 1 here, because it was just incremented.
        averagedLevel = averagedLevelSum / static_cast<float> (averagedLevelCount);
        averagedLevelSum = 0.0f;
        averagedLevelCount = 0;
        averagingSampleCount = 0;
    }
}

double TarnwickAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarnwickAudioProcessor::acceptsMidi() const { return false; }
bool TarnwickAudioProcessor::producesMidi() const { return false; }
bool TarnwickAudioProcessor::isMidiEffect() const { return false; }

// Returns a newly allocated editor that the host owns.
juce::AudioProcessorEditor* TarnwickAudioProcessor::createEditor() { return new TarnwickAudioProcessorEditor (*this); }

bool TarnwickAudioProcessor::hasEditor() const { return true; }

// There is a single unnamed program, and program changes do nothing.
int TarnwickAudioProcessor::getNumPrograms() { return 1; }
int TarnwickAudioProcessor::getCurrentProgram() { return 0; }
void TarnwickAudioProcessor::setCurrentProgram (int) {}
const juce::String TarnwickAudioProcessor::getProgramName (int) { return {}; }
void TarnwickAudioProcessor::changeProgramName (int, const juce::String&) {}

// The float controls stay in the 0 to 1 range and are turned into decibels or hertz by the
// mappings where they are used.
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

// Returning it lets hosts link their own bypass control to this parameter.
juce::AudioProcessorParameter* TarnwickAudioProcessor::getBypassParameter() const
{
    return valueTreeState.getParameter ("bypass");
}

// getValue is normalised to 0..1, so 0.5 divides off from on.
bool TarnwickAudioProcessor::isBypassed() const { return getBypassParameter()->getValue() >= 0.5f; }

// A level of 0 reads as -100 dB, the default floor of juce::Decibels.
float TarnwickAudioProcessor::getInputLevelDb() const noexcept
{
    return juce::Decibels::gainToDecibels (inputLevel.load());
}

float TarnwickAudioProcessor::getOutputLevelDb() const noexcept
{
    return juce::Decibels::gainToDecibels (outputLevel.load());
}

// Example: mono in with stereo out is refused, and so is any set other than mono or stereo.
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
    // The preset manager takes the copy, so that it stays whole while the message thread
    // loads a preset or renames the current one.
    juce::MemoryOutputStream stream (destData, false);
    presetManager->copyState().writeToStream (stream);
}

void TarnwickAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Empty data leaves the current state untouched.
    if (sizeInBytes <= 0)
        return;

    // If the data does not yield a valid tree it is ignored, and the current state is kept.
    auto tree = StateTreeReader::fromStream (data, static_cast<size_t> (sizeInBytes));

    // Through the preset manager: the restore re-binds its current preset name to the
    // new tree, which the message thread may be reading at this moment.
    if (tree.isValid())
        presetManager->replaceState (tree);
}

// JUCE's plug-in wrappers call this factory once for each instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new TarnwickAudioProcessor(); }
