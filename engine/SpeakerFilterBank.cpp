/*
 * Builds the speaker curve from seven filter bands and moves some of them from two controls. Each
 * control value passes through its own ValueMapping to a frequency or a gain, which is then set on
 * bands picked by index. The indices follow the order in which the constructor adds the bands, so
 * reordering the addBand calls changes which bands the setters move.
 */
#include "engine/SpeakerFilterBank.h"

SpeakerFilterBank::SpeakerFilterBank() :
    lowPassFrequencyMapping (ValueMapping().setKind (MappingKind::logarithmic)),
    peak2GainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak3GainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak4GainMapping (ValueMapping().setKind (MappingKind::linear)),
    highPassFrequencyMapping (ValueMapping().setKind (MappingKind::linear))
{
    // Bands 0 and 1 are an identical high-pass pair, and setCharacter always moves both to the
    // same frequency.
    addBand ({ BandType::highPass, 190.0, 0.707, 0.0 });
    addBand ({ BandType::highPass, 190.0, 0.707, 0.0 });
    addBand ({ BandType::peak, 978.8, 1.0, -1.5 });
    addBand ({ BandType::peak, 3030.0, 1.0, 5.2 });
    addBand ({ BandType::peak, 6580.0, 2.75, 2.2 });
    addBand ({ BandType::lowPass, 8520.0, 0.707, 0.0 });
    addBand ({ BandType::lowPass, 8520.0, 0.707, 0.0 });

    // Lint 0 maps to 18 kHz and lint 1 to 6 kHz, so raising Lint lowers the top of the curve.
    lowPassFrequencyMapping.setStart (0.0f, 18000.0f);
    lowPassFrequencyMapping.setEnd (1.0f, 6000.0f);
    peak2GainMapping.setStart (0.0f, -0.1f);
    peak2GainMapping.setEnd (0.5f, -1.5f);
    peak3GainMapping.setStart (0.0f, 0.1f);
    // Character 0.5 gives peak 3 a gain of 0.1 + 0.5 × 10.9 = 5.55 dB.
    peak3GainMapping.setEnd (1.0f, 11.0f);
    peak4GainMapping.setStart (0.0f, 0.1f);
    peak4GainMapping.setEnd (1.0f, 4.2f);
    highPassFrequencyMapping.setStart (0.0f, 50.0f);
    highPassFrequencyMapping.setEnd (0.6f, 210.0f);
}

void SpeakerFilterBank::setLint (float lint) noexcept
{
    const auto lowPassHz = lowPassFrequencyMapping.map (lint);

    setBandFrequency (lowPassHz, 5);
    setBandFrequency (lowPassHz, 6);
}

void SpeakerFilterBank::setCharacter (float character) noexcept
{
    const auto peak2Db = peak2GainMapping.map (character);
    const auto peak3Db = peak3GainMapping.map (character);
    const auto peak4Db = peak4GainMapping.map (character);
    const auto highPassHz = highPassFrequencyMapping.map (character);

    setBandGain (peak2Db, 2);
    setBandGain (peak3Db, 3);
    setBandGain (peak4Db, 4);
    setBandFrequency (highPassHz, 0);
    setBandFrequency (highPassHz, 1);
}
