#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <vector>

enum class BandType : int32_t
{
    lowPass = 0,
    highPass = 1,
    lowShelf = 2,
    highShelf = 3,
    peak = 4
};

/** One band of a BandFilterBank. q and gainDb matter only to shelves and peaks. */
struct BandParameters
{
    BandType type = BandType::peak;
    double frequencyHz = 1000.0;
    double q = 0.707;
    double gainDb = 0.0;
};

/** A fixed series of biquads (bands) run on every channel, whose coefficients glide.

    When a band changes, its new coefficients are computed once and the running ones
    move towards them in equal linear steps, one step every 16 samples, so a change
    sweeps instead of clicking. All channels of one band read one set of coefficients,
    so they change together at the same sample.

    Nothing here allocates after prepare, except a prepare that has to rebuild the
    filters for a new rate or channel count. setBand computes its coefficients on the
    stack with the same arithmetic as juce::dsp::IIR::Coefficients<float>, so the
    numbers are bit for bit those of JUCE's allocating makers.

    Everything runs on the audio thread: prepare from prepareToPlay, the rest from
    processBlock. The derived banks add the bands and their control mappings.
*/
class BandFilterBank
{
public:
    /** b0, b1, b2, a1, a2, already divided by a0. */
    using Coefficients = std::array<float, 5>;

    /** Rebuilds the filters when the rounded rate or the channel count changed
        (otherwise the old rate stays in use), then stops every ramp where it stands
        and clears every filter's state. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Filters the buffer in place, all bands in series, on the prepared channels.
        A disabled bank leaves the buffer, its ramps and its filter states alone. */
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    /** Makes the record the band's settings and starts a 128-step ramp from the
        coefficients running now (possibly mid-ramp) to the band's new ones. */
    void setBand (const BandParameters& parameters, size_t bandIndex) noexcept;
    void setBandGain (float gainDb, size_t bandIndex) noexcept;
    void setBandFrequency (float frequencyHz, size_t bandIndex) noexcept;

    void setEnabled (bool shouldBeEnabled) noexcept { enabled = shouldBeEnabled; }

    /** Current settings of every band, in processing order. */
    const std::vector<BandParameters>& getBands() const noexcept { return bands; }

protected:
    BandFilterBank() = default;

    /** Appends a band; its filters come with the next rebuild. For constructors only. */
    void addBand (const BandParameters& parameters);

private:
    /** Transposed direct form II memory of one band on a group of channels, one
        channel per SIMD lane. */
    struct FilterState
    {
        juce::dsp::SIMDRegister<float> s1 { 0.0f };
        juce::dsp::SIMDRegister<float> s2 { 0.0f };
    };

    Coefficients makeCoefficients (const BandParameters& band) const noexcept;
    void advanceCoefficientRamps() noexcept;
    void rebuildFilters();

    std::vector<bool> rampActive;
    std::vector<uint16_t> rampCounters;
    std::vector<float> coefficientIncrements;
    std::vector<float> targetCoefficients;
    uint16_t rampSteps = 4;
    double sampleRate = 0.0;
    uint8_t numChannels = 0;
    bool enabled = true;
    std::vector<float> coefficients;               // running b0, b1, b2, a1, a2 of every band, for all channels
    std::vector<std::vector<FilterState>> filters; // [group of SIMD-lane-many channels][band]
    std::vector<BandParameters> bands;
    bool updating = false; // raised while setBand writes a band's ramp data; a ramp step then skips
};
