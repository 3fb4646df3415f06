#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** Shows the most recent levels as bars centred on the middle line, oldest at the left.
    Levels go into a ring of historyLength / barInterval bars; the display repaints itself
    on the display's vertical blank, at most once per half bar interval. */
class BarWaveformDisplay : public juce::Component
{
public:
    BarWaveformDisplay();
    ~BarWaveformDisplay() override = default;

    /** Both setters size the ring anew and reset every bar to the lowest level. */
    void setHistoryLengthMs (float newHistoryLengthMs);
    void setBarIntervalMs (float newBarIntervalMs);
    void updateHistorySize();

    /** Stores the level, limited to 0.01 .. 1, as the newest bar, replacing the oldest.
        Does not repaint. */
    void pushValue (float level);

    void paint (juce::Graphics& g) override;

protected:
    /** The vertical-blank callback: repaints when at least half a bar interval has passed
        since the last repaint. nowMs is on juce::Time's high-resolution millisecond
        counter. Returns whether it repainted. */
    bool repaintIfDue (double nowMs);

private:
    juce::AudioBuffer<float> history;
    float historyLengthMs = 0.0f;
    float barIntervalMs = 0.0f;
    int numBars = 0;
    int writeIndex = 0;
    float minValue = 0.01f;
    float maxValue = 1.0f;
    double lastRepaintMs = 0.0;
    // Last, so that it goes first: no callback can reach a half-destroyed display.
    juce::VBlankAttachment vblankAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarWaveformDisplay)
};
