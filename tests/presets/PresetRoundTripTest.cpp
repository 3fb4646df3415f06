// Whatever a preset file held, the state it loads as must be what saving it writes back.

#include "engine/TarnwickAudioProcessor.h"
#include "presets/PresetManager.h"

#include <gtest/gtest.h>

TEST (PresetRoundTrip, RepeatedAttributeLoadsAndSavesAsItsFirstValue)
{
    TarnwickAudioProcessor processor;
    auto& presets = processor.getPresetManager();
    const auto file = PresetManager::presetDirectory().getChildFile ("Repeated.preset");
    ASSERT_TRUE (
        file.replaceWithText (R"(<PARAMS presetName="Repeated"><PARAM id="grit" value="0.2" value="0.9"/></PARAMS>)"));

    presets.loadPreset ("Repeated");
    const auto loaded = processor.getValueTreeState().copyState().toXmlString();
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("grit")->load(), 0.2f);

    presets.savePreset ("Repeated");
    presets.loadPreset ("Repeated");
    EXPECT_EQ (processor.getValueTreeState().copyState().toXmlString(), loaded);
    EXPECT_FLOAT_EQ (processor.getValueTreeState().getRawParameterValue ("grit")->load(), 0.2f);
}

TEST (PresetRoundTrip, CharacterReferencesPastUnicodeSurviveTheHostsSaveAndRestore)
{
    // JUCE's XML reader makes a character of whatever number a reference gives, past the
    // last of Unicode too, and past U+1FFFFF its UTF-8 writer cannot write it back.
    for (const auto* reference : { "&#1150162;", "&#99999999;" })
    {
        SCOPED_TRACE (reference);
        TarnwickAudioProcessor processor;
        const auto file = PresetManager::presetDirectory().getChildFile ("Far.preset");
        ASSERT_TRUE (file.replaceWithText (juce::String ("<PARAMS presetName=\"Far\" note=\"a") + reference + "b\"/>"));
        processor.getPresetManager().loadPreset ("Far");

        juce::MemoryBlock saved, savedAgain;
        processor.getStateInformation (saved);
        TarnwickAudioProcessor restored;
        restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
        restored.getStateInformation (savedAgain);
        EXPECT_EQ (savedAgain, saved);
    }
}
