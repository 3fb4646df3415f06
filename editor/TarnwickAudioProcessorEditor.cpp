#include "editor/TarnwickAudioProcessorEditor.h"

#include "ImageResources.h"

#include <algorithm>

namespace
{
// The layout is written in the pixels of the 1600 x 800 background picture.
constexpr float pixelsPerDesignUnitAtWidthOne = 0.000625f; // 1 / 1600

// The meter pictures are 43 x 394; at the meters' height of 586 they are this wide
// (43 * 586 / 394 in single precision).
constexpr float meterWidth = 63.954315f;

// +15 dB as a linear gain: lifts the averaged level into the bar display's range.
constexpr float barGain = 5.623413f;

// A meter reads 0 at -60 dB and 1 at -5 dB: 55 dB over the range 0 to 1.
float meterValue (float levelDb) { return std::min ((levelDb + 60.0f) * 0.018181818f, 1.0f); }
} // namespace

TarnwickAudioProcessorEditor::TarnwickAudioProcessorEditor (TarnwickAudioProcessor& p) :
    juce::AudioProcessorEditor (p), audioProcessor (p), presetPanel (p.getPresetManager()), uiSizePicker (*this)
{
    setLookAndFeel (&audioProcessor.getPluginLookAndFeel());
    presetPanel.setLookAndFeel (&audioProcessor.getPluginLookAndFeel());

    auto& state = audioProcessor.getValueTreeState();

    const auto attachKnob =
        [this, &state] (TaKnob& knob, std::unique_ptr<SliderAttachment>& attachment, const char* parameterId)
    {
        addAndMakeVisible (knob);
        attachment = std::make_unique<SliderAttachment> (state, parameterId, knob);
    };

    attachKnob (inGainKnob, inGainAttachment, "in_gain");
    attachKnob (outGainKnob, outGainAttachment, "out_gain");
    attachKnob (gritKnob, gritAttachment, "grit");
    attachKnob (lintKnob, lintAttachment, "lint");
    attachKnob (characterKnob, characterAttachment, "character");
    attachKnob (dryWetKnob, dryWetAttachment, "dry_wet");

    // The switch shows whether the plug-in runs: the opposite of the "bypass" value.
    addAndMakeVisible (bypassToggle);
    bypassToggle.setInverted (true);
    bypassAttachment = std::make_unique<ButtonAttachment> (state, "bypass", bypassToggle);

    bypassedPicture = juce::ImageCache::getFromMemory (ImageResources::bypassed_png, ImageResources::bypassed_pngSize);
    bypassedOverlay.setImage (bypassedPicture);
    addAndMakeVisible (bypassedOverlay);
    bypassedOverlay.setVisible (false);

    addAndMakeVisible (autoGainToggle);
    autoGainAttachment = std::make_unique<ButtonAttachment> (state, "auto_gain", autoGainToggle);

    addAndMakeVisible (speakerToggle);
    speakerAttachment = std::make_unique<ButtonAttachment> (state, "speaker", speakerToggle);

    cablePicture = juce::ImageCache::getFromMemory (ImageResources::cable_png, ImageResources::cable_pngSize);
    cableImage.setImage (cablePicture);
    addAndMakeVisible (cableImage);

    addAndMakeVisible (barDisplay);
    barDisplay.setHistoryLengthMs (2000.0f);
    barDisplay.setBarIntervalMs (100.0f);

    addAndMakeVisible (inputMeter);
    addAndMakeVisible (outputMeter);

    startTimer (25);

    addAndMakeVisible (presetPanel);
    addAndMakeVisible (uiSizePicker);

    setResizable (false, false);
    setSize (1000, 500);

    uiSizePicker.loadSavedUiSize();
}

TarnwickAudioProcessorEditor::~TarnwickAudioProcessorEditor() = default;

void TarnwickAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The cache decodes the picture once; asking again only returns the shared copy.
    backgroundPicture =
        juce::ImageCache::getFromMemory (ImageResources::ta_mockup_1_bg_png, ImageResources::ta_mockup_1_bg_pngSize);
    g.drawImageWithin (backgroundPicture, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::stretchToFit, false);
}

void TarnwickAudioProcessorEditor::resized()
{
    // Only the width sets the scale: the picture's proportions are the window's.
    const float s = (float) getWidth() * pixelsPerDesignUnitAtWidthOne;
    const auto px = [s] (float designUnits) { return juce::roundToInt (designUnits * s); };
    const auto place = [&px] (juce::Component& child, float x, float y, float width, float height)
    { child.setBounds (px (x), px (y), px (width), px (height)); };

    // The switch pictures are twice as wide as high; the half is taken before rounding.
    const int toggleHeight = juce::roundToInt ((84.0f * s) * 0.5f);
    bypassToggle.setBounds (px (200.0f), px (194.0f), px (84.0f), toggleHeight);
    autoGainToggle.setBounds (px (182.0f), px (522.0f), px (84.0f), toggleHeight);
    speakerToggle.setBounds (px (775.0f), px (693.0f), px (84.0f), toggleHeight);

    place (inGainKnob, 194.0f, 638.0f, 59.0f, 59.0f);
    place (dryWetKnob, 551.0f, 520.0f, 59.0f, 59.0f);
    place (outGainKnob, 1289.0f, 639.0f, 59.0f, 59.0f);
    place (gritKnob, 529.0f, 348.0f, 101.0f, 101.0f);
    place (lintKnob, 1012.0f, 348.0f, 101.0f, 101.0f);
    place (characterKnob, 1157.0f, 348.0f, 101.0f, 101.0f);

    place (inputMeter, 423.0f, 111.0f, meterWidth, 586.0f);
    place (outputMeter, 1438.0f, 111.0f, meterWidth, 586.0f);

    place (cableImage, 729.0f, 603.0f, 30.0f, 130.0f);
    place (barDisplay, 730.0f, 248.0f, 203.0f, 180.0f);

    // The overlay hangs from the bar display's pixel bounds, taken after rounding.
    const auto bars = barDisplay.getBounds();
    const int overlayY = juce::roundToInt ((float) (bars.getWidth() / 2 + bars.getY()) - (38.0f * s) * 0.6666667f);
    bypassedOverlay.setBounds (px (747.0f), overlayY, px (174.0f), px (38.0f));

    presetPanel.setBounds (px (1040.0f), px (140.0f), px (335.0f), juce::roundToInt (140.0f * s + 1.0f));
    place (uiSizePicker, 1370.0f, 57.0f, 169.0f, 30.0f);
}

void TarnwickAudioProcessorEditor::timerCallback()
{
    // The counter runs on while bypassed, so bars resume in step with the display's interval.
    if (++barTickCounter >= ticksPerBar)
    {
        if (! audioProcessor.isBypassed())
            barDisplay.pushValue (audioProcessor.getAveragedLevel() * barGain);

        barTickCounter = 0;
    }

    // Values below 0 are held at 0 by the meters' own range.
    inputMeter.setValue (meterValue (audioProcessor.getInputLevelDb()), juce::sendNotificationAsync);
    outputMeter.setValue (meterValue (audioProcessor.getOutputLevelDb()), juce::sendNotificationAsync);

    auto& state = audioProcessor.getValueTreeState();

    // The cable plugs into the speaker only while speaker mode is off.
    const bool speakerOn = state.getRawParameterValue ("speaker")->load() > 0.5f;

    if (speakerOn != lastSpeakerState)
        cableImage.setVisible (! speakerOn);

    lastSpeakerState = speakerOn;

    const bool bypassed = state.getParameterAsValue ("bypass").getValue();
    bypassedOverlay.setVisible (bypassed);
    barDisplay.setVisible (! bypassed);
}
