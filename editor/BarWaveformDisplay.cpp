#include "editor/BarWaveformDisplay.h"

#include <limits>

BarWaveformDisplay::BarWaveformDisplay() :
    vblankAttachment (this, [this] { repaintIfDue (juce::Time::getMillisecondCounterHiRes()); })
{
    setHistoryLengthMs (2000.0f);
    setBarIntervalMs (100.0f);
}

void BarWaveformDisplay::setHistoryLengthMs (float newHistoryLengthMs)
{
    historyLengthMs = newHistoryLengthMs;
    updateHistorySize();
}

void BarWaveformDisplay::setBarIntervalMs (float newBarIntervalMs)
{
    barIntervalMs = newBarIntervalMs;
    updateHistorySize();
}

void BarWaveformDisplay::updateHistorySize()
{
    // A zero, negative or non-finite ratio (the interval is still 0 between the two setter
    // calls of the constructor) leaves an empty ring rather than a garbage size.
    const auto ratio = historyLengthMs / barIntervalMs;
    numBars = ratio > 0.0f && ratio < (float) std::numeric_limits<int>::max() ? juce::roundToInt (ratio) : 0;

    if (history.getNumSamples() != numBars || history.getNumChannels() != 1)
        history.setSize (1, numBars, false, false, false);

    juce::FloatVectorOperations::fill (history.getWritePointer (0), minValue, numBars);

    // The next bar keeps its place, unless the ring shrank below it.
    if (writeIndex >= numBars)
        writeIndex = 0;
}

void BarWaveformDisplay::pushValue (float level)
{
    if (numBars <= 0)
        return;

    // Written this way round, a NaN level ends up at minValue.
    history.setSample (0, writeIndex, juce::jmax (minValue, juce::jmin (level, maxValue)));
    writeIndex = (writeIndex + 1) % numBars;
}

bool BarWaveformDisplay::repaintIfDue (double nowMs)
{
    if (nowMs - lastRepaintMs < (double) (barIntervalMs * 0.5f))
        return false;

    repaint();
    lastRepaintMs = nowMs;
    return true;
}

void BarWaveformDisplay::paint (juce::Graphics& g)
{
    if (numBars <= 0)
        return;

    const auto w = getWidth();
    const auto h = getHeight();
    const auto pitch = (float) w / (float) numBars;
    const auto barWidth = juce::roundToInt (pitch - 2.0f);

    g.setColour (juce::Colour (0xff5b4de9));

    // Slot 0 is the oldest bar, the one the next push replaces.
    for (int i = 0; i < history.getNumSamples(); ++i)
    {
        const auto level = history.getSample (0, (i + writeIndex) % numBars);
        const auto barHeight = (int) ((float) h * level);
        const auto x = (int) ((float) i * pitch + (float) (barWidth / 2));

        g.fillRect (x, (h - barHeight) / 2, barWidth, barHeight);
    }
}
