#pragma once

#include "engine/BandFilterBank.h"
#include "engine/ValueMapping.h"

/** The seven-band speaker voicing, switched in and out by "Speaker Mode": a band-limited,
    mid-forward curve. "Lint" lowers its top, "Character" shapes its mids and its low cut. */
class SpeakerFilterBank : public BandFilterBank
{
public:
    SpeakerFilterBank();

    /** Glides the low-pass pair (bands 5, 6). */
    void setLint (float lint) noexcept;

    /** Glides the peaks (bands 2 to 4) and the high-pass pair (bands 0, 1). */
    void setCharacter (float character) noexcept;

private:
    ValueMapping lowPassFrequencyMapping;
    ValueMapping peak2GainMapping;
    ValueMapping peak3GainMapping;
    ValueMapping peak4GainMapping;
    ValueMapping highPassFrequencyMapping;
};
