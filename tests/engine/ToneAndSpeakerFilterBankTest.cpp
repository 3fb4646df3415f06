#include "engine/SpeakerFilterBank.h"
#include "engine/ToneFilterBank.h"
#include "tests/engine/AllocationCounter.h"
#include "tests/engine/ReferenceFilterBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace
{
enum class Field
{
    frequencyHz,
    gainDb
};

struct SettingCase
{
    float control; // lint and character both
    const char* bank;
    size_t band;
    Field field;
    double expected;
};

std::ostream& operator<< (std::ostream& os, const SettingCase& c)
{
    return os << c.bank << " band " << c.band << " at " << c.control;
}

// What the lint and character controls set, single precision, at their default 0.5 and
// at both ends. 0.5 alone cannot tell a mapping from one with its ends swapped (both have
// the same midpoint) and never reads the output at a start of 0 or an end of 1.
constexpr std::array<SettingCase, 50> controlledValues { {
    { 0.5f, "tone", 7, Field::frequencyHz, 8944.28 },
    { 0.5f, "tone", 8, Field::frequencyHz, 8944.28 },
    { 0.5f, "tone", 6, Field::frequencyHz, 4472.14 },
    { 0.5f, "tone", 6, Field::gainDb, -5.6667 },
    { 0.5f, "tone", 2, Field::gainDb, 2.25 },
    { 0.5f, "tone", 3, Field::gainDb, 0.55 },
    { 0.5f, "tone", 4, Field::gainDb, -5.0 },
    { 0.5f, "tone", 5, Field::gainDb, 0.0 },
    { 0.5f, "tone", 0, Field::frequencyHz, 86.8 },
    { 0.5f, "speaker", 5, Field::frequencyHz, 10392.3 },
    { 0.5f, "speaker", 6, Field::frequencyHz, 10392.3 },
    { 0.5f, "speaker", 2, Field::gainDb, -1.5 },
    { 0.5f, "speaker", 3, Field::gainDb, 5.55 },
    { 0.5f, "speaker", 4, Field::gainDb, 2.15 },
    { 0.5f, "speaker", 0, Field::frequencyHz, 183.333 },
    { 0.5f, "speaker", 1, Field::frequencyHz, 183.333 },
    { 0.5f, "tone", 1, Field::gainDb, 0.5 },    // no control drives the low shelf
    { 0.5f, "speaker", 5, Field::gainDb, 0.0 }, // nor a low-pass band's gain

    { 0.0f, "tone", 7, Field::frequencyHz, 20000.0 },
    { 0.0f, "tone", 8, Field::frequencyHz, 20000.0 },
    { 0.0f, "tone", 6, Field::frequencyHz, 10000.0 },
    { 0.0f, "tone", 6, Field::gainDb, -1.0 },
    { 0.0f, "tone", 2, Field::gainDb, 0.1 },
    { 0.0f, "tone", 3, Field::gainDb, 0.1 },
    { 0.0f, "tone", 4, Field::gainDb, -0.1 },
    { 0.0f, "tone", 5, Field::gainDb, 0.0 },
    { 0.0f, "tone", 0, Field::frequencyHz, 20.0 },
    { 0.0f, "speaker", 5, Field::frequencyHz, 18000.0 },
    { 0.0f, "speaker", 6, Field::frequencyHz, 18000.0 },
    { 0.0f, "speaker", 2, Field::gainDb, -0.1 },
    { 0.0f, "speaker", 3, Field::gainDb, 0.1 },
    { 0.0f, "speaker", 4, Field::gainDb, 0.1 },
    { 0.0f, "speaker", 0, Field::frequencyHz, 50.0 },
    { 0.0f, "speaker", 1, Field::frequencyHz, 50.0 },

    { 1.0f, "tone", 7, Field::frequencyHz, 4000.0 },
    { 1.0f, "tone", 8, Field::frequencyHz, 4000.0 },
    { 1.0f, "tone", 6, Field::frequencyHz, 2000.0 },
    { 1.0f, "tone", 6, Field::gainDb, -8.0 },
    { 1.0f, "tone", 2, Field::gainDb, 4.4 },
    { 1.0f, "tone", 3, Field::gainDb, 1.0 },
    { 1.0f, "tone", 4, Field::gainDb, -5.0 },
    { 1.0f, "tone", 5, Field::gainDb, 12.0 },
    { 1.0f, "tone", 0, Field::frequencyHz, 86.8 },
    { 1.0f, "speaker", 5, Field::frequencyHz, 6000.0 },
    { 1.0f, "speaker", 6, Field::frequencyHz, 6000.0 },
    { 1.0f, "speaker", 2, Field::gainDb, -1.5 },
    { 1.0f, "speaker", 3, Field::gainDb, 11.0 },
    { 1.0f, "speaker", 4, Field::gainDb, 4.2 },
    { 1.0f, "speaker", 0, Field::frequencyHz, 210.0 },
    { 1.0f, "speaker", 1, Field::frequencyHz, 210.0 },
} };

// The voicings as the banks are built, before either control has moved them.
const std::array<BandParameters, 9> builtToneBands { {
    { BandType::highPass, 86.8, 0.707, 0.0 },
    { BandType::lowShelf, 117.0, 1.0, 0.5 },
    { BandType::peak, 508.4, 0.87, 2.2 },
    { BandType::peak, 1270.0, 2.34, 0.5 },
    { BandType::peak, 2860.0, 1.86, -5.0 },
    { BandType::peak, 4111.0, 0.707, 0.0 },
    { BandType::highShelf, 7710.0, 1.17, -7.9 },
    { BandType::lowPass, 13990.0, 0.707, 0.0 },
    { BandType::lowPass, 13990.0, 0.707, 0.0 },
} };

const std::array<BandParameters, 7> builtSpeakerBands { {
    { BandType::highPass, 190.0, 0.707, 0.0 },
    { BandType::highPass, 190.0, 0.707, 0.0 },
    { BandType::peak, 978.8, 1.0, -1.5 },
    { BandType::peak, 3030.0, 1.0, 5.2 },
    { BandType::peak, 6580.0, 2.75, 2.2 },
    { BandType::lowPass, 8520.0, 0.707, 0.0 },
    { BandType::lowPass, 8520.0, 0.707, 0.0 },
} };

template <typename Bank>
BandParameters bandAfter (float control, size_t band)
{
    Bank bank;
    bank.prepare ({ 48000.0, 512, 2 });
    bank.setLint (control);
    bank.setCharacter (control);
    return bank.getBands()[band];
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}

/** Lets the bank's glides run out (128 steps) in silence, then checks that it filters
    noise exactly as JUCE's filters made fresh from `bands` do. */
template <typename Bank>
void expectSettledBankFiltersLike (Bank& bank, const std::vector<BandParameters>& bands, double sampleRate)
{
    juce::AudioBuffer<float> buffer (2, 2048);
    buffer.clear();
    bank.process (buffer);

    ReferenceFilterBank reference (bands, sampleRate, 2);
    juce::Random random (11);
    fillWithNoise (buffer, random);
    juce::AudioBuffer<float> expected (buffer);
    bank.process (buffer);
    reference.process (expected);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i)) << "channel " << ch << ", sample " << i;
}
} // namespace

class FilterBankControlledValues : public ::testing::TestWithParam<SettingCase>
{
};

TEST_P (FilterBankControlledValues, MatchTheVoicingTables)
{
    const auto& c = GetParam();
    const auto band = std::string (c.bank) == "tone" ? bandAfter<ToneFilterBank> (c.control, c.band)
                                                     : bandAfter<SpeakerFilterBank> (c.control, c.band);
    const auto value = c.field == Field::frequencyHz ? band.frequencyHz : band.gainDb;

    // The tables give five or six significant digits.
    EXPECT_NEAR (value, c.expected, std::max (1.0e-4, std::abs (c.expected) * 1.0e-5)) << c;
}

INSTANTIATE_TEST_SUITE_P (Cases, FilterBankControlledValues, ::testing::ValuesIn (controlledValues));

//==============================================================================
// Every band's type, frequency, Q and gain as the banks are built, before a control has
// moved any of them: the fixed half of the voicing, which no control value reads back.
TEST (FilterBankVoicing, BuiltBandsMatchTheVoicingTables)
{
    const auto expectBands = [] (const std::vector<BandParameters>& actual, const auto& expected, const char* bank)
    {
        ASSERT_EQ (actual.size(), expected.size()) << bank;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE (testing::Message() << bank << " band " << i);
            EXPECT_EQ (actual[i].type, expected[i].type);
            EXPECT_DOUBLE_EQ (actual[i].frequencyHz, expected[i].frequencyHz);
            EXPECT_DOUBLE_EQ (actual[i].q, expected[i].q);
            EXPECT_DOUBLE_EQ (actual[i].gainDb, expected[i].gainDb);
        }
    };

    expectBands (ToneFilterBank().getBands(), builtToneBands, "tone");
    expectBands (SpeakerFilterBank().getBands(), builtSpeakerBands, "speaker");
}

// With lint at 0 the tone bank's low-pass pair reports 20000 Hz, but on a 32 kHz stream
// it must filter 100 Hz below Nyquist, at 15900 Hz. The yardstick is JUCE's filters made
// from the voicing table written out with 15900 Hz (character at 1 for the other bands);
// after the glide the bank must give exactly their output.
TEST (ToneFilterBank, LowPassPairAtLintZeroRunsAt15900HzOn32kHz)
{
    constexpr double sampleRate = 32000.0;
    const std::vector<BandParameters> expectedBands {
        { BandType::highPass, 86.8, 0.707, 0.0 },     { BandType::lowShelf, 117.0, 1.0, 0.5 },
        { BandType::peak, 508.4, 0.87, 4.4 },         { BandType::peak, 1270.0, 2.34, 1.0 },
        { BandType::peak, 2860.0, 1.86, -5.0 },       { BandType::peak, 4111.0, 0.707, 12.0 },
        { BandType::highShelf, 10000.0, 1.17, -1.0 }, { BandType::lowPass, 15900.0, 0.707, 0.0 },
        { BandType::lowPass, 15900.0, 0.707, 0.0 },
    };

    ToneFilterBank bank;
    bank.prepare ({ sampleRate, 512, 2 });
    bank.setLint (0.0f);
    bank.setCharacter (1.0f);
    EXPECT_EQ (bank.getBands()[7].frequencyHz, 20000.0);

    expectSettledBankFiltersLike (bank, expectedBands, sampleRate);
}

//==============================================================================
namespace
{
struct SettleCase
{
    float lint;
    float character;
    double sampleRate;
};
} // namespace

template <typename Bank>
class FilterBankSettling : public ::testing::Test
{
};

using Banks = ::testing::Types<ToneFilterBank, SpeakerFilterBank>;
TYPED_TEST_SUITE (FilterBankSettling, Banks);

// Once a glide is over, the bank filters exactly like JUCE's filters built fresh from
// its band settings; at a 32 kHz rate with lint at 0 this includes the low-pass bands
// held 100 Hz below Nyquist.
TYPED_TEST (FilterBankSettling, EndsExactlyOnItsBandSettings)
{
    constexpr std::array<SettleCase, 3> cases {
        { { 0.5f, 0.5f, 48000.0 }, { 0.0f, 1.0f, 32000.0 }, { 1.0f, 0.0f, 44100.0 } }
    };

    for (const auto& c : cases)
    {
        TypeParam bank;
        bank.prepare ({ c.sampleRate, 512, 2 });
        bank.setLint (c.lint);
        bank.setCharacter (c.character);

        SCOPED_TRACE (testing::Message() << "lint " << c.lint << ", character " << c.character << ", rate "
                                         << c.sampleRate);
        expectSettledBankFiltersLike (bank, bank.getBands(), c.sampleRate);
    }
}

// The audio thread calls setLint, setCharacter, setEnabled and process, and prepare may
// come again with the same rate: none of them may touch the heap.
TYPED_TEST (FilterBankSettling, AllocatesNothingAfterPrepare)
{
    if (! AllocationCounter::isAvailable())
        GTEST_SKIP() << "the sanitizer run-time owns the allocation functions";

    TypeParam bank;
    bank.prepare ({ 48000.0, 512, 2 });
    juce::AudioBuffer<float> buffer (2, 512);
    juce::Random random (2);
    fillWithNoise (buffer, random);

    AllocationCounter counter;

    for (int n = 0; n < 8; ++n)
    {
        bank.setLint (static_cast<float> (n) / 8.0f);
        bank.setCharacter (1.0f - static_cast<float> (n) / 8.0f);
        bank.setEnabled (n % 3 != 0);
        bank.process (buffer);
    }

    bank.prepare ({ 48000.0, 512, 2 });
    bank.process (buffer);

    EXPECT_EQ (counter.getCount(), 0u);
}
