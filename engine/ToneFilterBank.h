#pragma once

#include "engine/BandFilterBank.h"
#include "engine/ValueMapping.h"

/** The nine-band tone equaliser, always in the chain. "Lint" darkens the top end
    (low-pass pair and high shelf); "Character" shapes the mids and the low cut. */
class ToneFilterBank : public BandFilterBank
{
public:
    ToneFilterBank();

    /** Glides the low-pass pair (bands 7, 8) and the high shelf (band 6). */
    void setLint (float lint) noexcept;

    /** Glides the peaks (bands 2 to 5) and the high-pass frequency (band 0). */
    void setCharacter (float character) noexcept;

private:
    ValueMapping lowPassFrequencyMapping;
    ValueMapping highShelfFrequencyMapping;
    ValueMapping highShelfGainMapping;
    ValueMapping peak2GainMapping;
    ValueMapping peak3GainMapping;
    ValueMapping peak4GainMapping;
    ValueMapping peak5GainMapping;
    ValueMapping highPassFrequencyMapping;
};
