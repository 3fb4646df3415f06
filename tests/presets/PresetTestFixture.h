#pragma once

#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

#include <memory>

/** A processor with its preset manager over a preset folder that is empty at the start
    of every test (the folder lies in the test process's own $XDG_CONFIG_HOME). */
class PresetTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder().deleteRecursively();
        processor = std::make_unique<TarnwickAudioProcessor>();
    }

    void TearDown() override
    {
        processor.reset();
        folder().deleteRecursively();
    }

    /** Parameter values are floats that pass through text in the preset files. */
    static constexpr float valueTolerance = 1.0e-6f;

    static const juce::File& folder() { return PresetManager::presetDirectory(); }

    PresetManager& presets() { return processor->getPresetManager(); }
    juce::ValueTree stateTree() { return processor->getValueTreeState().state; }

    float value (const char* parameterId)
    {
        return processor->getValueTreeState().getRawParameterValue (parameterId)->load();
    }

    void setValue (const char* parameterId, float newValue)
    {
        auto* parameter = processor->getValueTreeState().getParameter (parameterId);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (newValue));
    }

    /** Writes the bytes as they are, without any line-ending conversion; no bytes make
        an empty file (File::replaceWithData would delete it instead). */
    static void writeFile (const juce::String& fileName, const std::string& bytes)
    {
        const auto file = folder().getChildFile (fileName);
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        ASSERT_TRUE (file.appendData (bytes.data(), bytes.size()));
    }

    /** A small preset document whose "grit" tells which preset it is. */
    static std::string presetText (float grit)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PARAMS presetName=\"Stored\" "
               "pluginVersion=\"1.0.0\">\r\n"
               "  <PARAM id=\"grit\" value=\""
               + juce::String (grit).toStdString() + "\"/>\r\n</PARAMS>\r\n";
    }

    std::unique_ptr<TarnwickAudioProcessor> processor;
};
