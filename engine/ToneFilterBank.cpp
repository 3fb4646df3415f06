/*
 * Builds nine filter bands and maps the lint and character controls onto them. The constructor's
 * bands are the starting shape. setLint retunes bands 6 to 8 and setCharacter bands 0 and 2 to 5,
 * while band 1 is never changed after construction. Logarithmic frequency mappings give equal
 * frequency ratios for equal control steps.
 */
#include "engine/ToneFilterBank.h"

ToneFilterBank::ToneFilterBank() :
    lowPassFrequencyMapping (ValueMapping().setKind (MappingKind::logarithmic)),
    highShelfFrequencyMapping (ValueMapping().setKind (MappingKind::logarithmic)),
    highShelfGainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak2GainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak3GainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak4GainMapping (ValueMapping().setKind (MappingKind::linear)),
    peak5GainMapping (ValueMapping().setKind (MappingKind::linear)),
    highPassFrequencyMapping (ValueMapping().setKind (MappingKind::logarithmic))
{
    // Listed in the index order that setLint and setCharacter address: 0 is the high-pass and 7
    // and 8 are the low-pass pair.
    addBand ({ BandType::highPass, 86.8, 0.707, 0.0 });
    addBand ({ BandType::lowShelf, 117.0, 1.0, 0.5 });
    addBand ({ BandType::peak, 508.4, 0.87, 2.2 });
    addBand ({ BandType::peak, 1270.0, 2.34, 0.5 });
    addBand ({ BandType::peak, 2860.0, 1.86, -5.0 });
    addBand ({ BandType::peak, 4111.0, 0.707, 0.0 });
    addBand ({ BandType::highShelf, 7710.0, 1.17, -7.9 });
    addBand ({ BandType::lowPass, 13990.0, 0.707, 0.0 });
    addBand ({ BandType::lowPass, 13990.0, 0.707, 0.0 });

    // Lint 0 opens the low-pass to 20 kHz and lint 1 closes it to 4 kHz; at 0.5 the log mapping
    // gives sqrt(20000 * 4000) ≈ 8944 Hz.
    lowPassFrequencyMapping.setStart (0.0f, 20000.0f);
    lowPassFrequencyMapping.setEnd (1.0f, 4000.0f);
    highShelfFrequencyMapping.setStart (0.0f, 10000.0f);
    highShelfFrequencyMapping.setEnd (1.0f, 2000.0f);
    // The shelf gain reaches -8 dB at lint 0.75 and stays there above that.
    highShelfGainMapping.setStart (0.0f, -1.0f);
    highShelfGainMapping.setEnd (0.75f, -8.0f);
    peak2GainMapping.setStart (0.0f, 0.1f);
    peak2GainMapping.setEnd (1.0f, 4.4f);
    peak3GainMapping.setStart (0.0f, 0.1f);
    peak3GainMapping.setEnd (1.0f, 1.0f);
    // Peak 4 moves only in the lower half of character and peak 5 only in the upper half:
    // character 0.75 gives -5 dB on peak 4 and 6 dB on peak 5.
    peak4GainMapping.setStart (0.0f, -0.1f);
    peak4GainMapping.setEnd (0.5f, -5.0f);
    peak5GainMapping.setStart (0.5f, 0.0f);
    peak5GainMapping.setEnd (1.0f, 12.0f);
    // Above character 0.5 the high-pass stays at 86.8 Hz, the constructor's value.
    highPassFrequencyMapping.setStart (0.0f, 20.0f);
    highPassFrequencyMapping.setEnd (0.5f, 86.8f);
}

void ToneFilterBank::setLint (float lint) noexcept
{
    const auto lowPassHz = lowPassFrequencyMapping.map (lint);
    const auto highShelfHz = highShelfFrequencyMapping.map (lint);
    const auto highShelfDb = highShelfGainMapping.map (lint);

    // Both low-pass bands get the same frequency, so the two stages in series act as one steeper
    // cut.
    setBandFrequency (lowPassHz, 7);
    setBandFrequency (lowPassHz, 8);

    // Two changes of band 6 before the next ramp step make one glide to the final target.
    setBandFrequency (highShelfHz, 6);
    setBandGain (highShelfDb, 6);
}

void ToneFilterBank::setCharacter (float character) noexcept
{
    const auto peak2Db = peak2GainMapping.map (character);
    const auto peak3Db = peak3GainMapping.map (character);
    const auto peak4Db = peak4GainMapping.map (character);
    const auto peak5Db = peak5GainMapping.map (character);
    const auto highPassHz = highPassFrequencyMapping.map (character);

    setBandGain (peak2Db, 2);
    setBandGain (peak3Db, 3);
    setBandGain (peak4Db, 4);
    setBandGain (peak5Db, 5);
    setBandFrequency (highPassHz, 0);
}
