#pragma once

#include "editor/BarWaveformDisplay.h"
#include "editor/FilmStripToggle.h"
#include "editor/ImageComponent.h"
#include "editor/TaKnob.h"
#include "editor/TaMeter2.h"
#include "editor/UISizePicker.h"
#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

/** The plug-in's window: the background picture with the knobs, switches, meters, bar
    display, preset panel and size picker laid over it at fixed places, fed by a 25 ms
    timer from the levels and switches of the processor. Its logical size is always
    1000 x 500; only the global scale factor changes how big it looks. */
class TarnwickAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    explicit TarnwickAudioProcessorEditor (TarnwickAudioProcessor&);
    ~TarnwickAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void timerCallback() override;

private:
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    TarnwickAudioProcessor& audioProcessor;

    // Each attachment follows its control, so it is destroyed while the control still exists.
    TaKnob inGainKnob;
    std::unique_ptr<SliderAttachment> inGainAttachment;
    TaKnob outGainKnob;
    std::unique_ptr<SliderAttachment> outGainAttachment;
    TaKnob dryWetKnob;
    std::unique_ptr<SliderAttachment> dryWetAttachment;
    TaKnob gritKnob;
    std::unique_ptr<SliderAttachment> gritAttachment;
    TaKnob lintKnob;
    std::unique_ptr<SliderAttachment> lintAttachment;
    TaKnob characterKnob;
    std::unique_ptr<SliderAttachment> characterAttachment;

    FilmStripToggle bypassToggle;
    std::unique_ptr<ButtonAttachment> bypassAttachment;
    FilmStripToggle autoGainToggle;
    std::unique_ptr<ButtonAttachment> autoGainAttachment;
    FilmStripToggle speakerToggle;
    std::unique_ptr<ButtonAttachment> speakerAttachment;

    TaMeter2 inputMeter;
    TaMeter2 outputMeter;

    juce::Image backgroundPicture;
    juce::Image cablePicture;
    ImageComponent cableImage;
    juce::Image bypassedPicture;
    ImageComponent bypassedOverlay;
    BarWaveformDisplay barDisplay;

    int barTickCounter = 0;
    const int ticksPerBar = 4; // 4 ticks of 25 ms: one bar per 100 ms, the display's bar interval
    bool lastSpeakerState = false;

    PresetPanel presetPanel;
    UISizePicker uiSizePicker;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarnwickAudioProcessorEditor)
};
