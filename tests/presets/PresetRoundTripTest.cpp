// Whatever a preset file held, the state it loads as must be what saving it writes back.

#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

TEST (PresetRoundTrip, RepeatedAttributeLoadsAndSavesAsItsFirstValue)
{
    TarnwickAudioProcessor processor;
    auto& presets = processor.getPresetManager();
    const auto file = PresetManager::presetDirectory().getChildFile ("Repeated.preset");
    ASSERT_TRUE (file.replaceWithText (R"(<PARAMS presetName="Repeated"><PARAM id="grit" value="0.2" value="0.9"/></PARAMS>)"));

    presets.loadPreset ("Repeated");
    const auto loaded = processor.getValueTreeState().copyState().toXmlString();
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("grit")->load(), 0.2f);

    presets.savePreset ("Repeated");
    presets.loadPreset ("Repeated");
    EXPECT_EQ (processor.getValueTreeState().copyState().toXmlString(), loaded);
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("grit")->load(), 0.2f);
}
