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
    const char* bank;
    size_t band;
    Field field;
    double expected;
};

std::ostream& operator<< (std::ostream& os, const SettingCase& c) { return os << c.bank << " band " << c.band; }

// What the lint and character controls at their default 0.5 set, single precision.
constexpr std::array<SettingCase, 18> valuesAtHalf { {
    { "tone", 7, Field::frequencyHz, 8944.28 },
    { "tone", 8, Field::frequencyHz, 8944.28 },
    { "tone", 6, Field::frequencyHz, 4472.14 },
    { "tone", 6, Field::gainDb, -5.6667 },
    { "tone", 2, Field::gainDb, 2.25 },
    { "tone", 3, Field::gainDb, 0.55 },
    { "tone", 4, Field::gainDb, -5.0 },
    { "tone", 5, Field::gainDb, 0.0 },
    { "tone", 0, Field::frequencyHz, 86.8 },
    { "speaker", 5, Field::frequencyHz, 10392.3 },
    { "speaker", 6, Field::frequencyHz, 10392.3 },
    { "speaker", 2, Field::gainDb, -1.5 },
    { "speaker", 3, Field::gainDb, 5.55 },
    { "speaker", 4, Field::gainDb, 2.15 },
    { "speaker", 0, Field::frequencyHz, 183.333 },
    { "speaker", 1, Field::frequencyHz, 183.333 },
    { "tone", 1, Field::gainDb, 0.5 },   // no control drives the low shelf
    { "speaker", 5, Field::gainDb, 0.0 } // nor a low-pass band's gain
} };

template <typename Bank>
BandParameters bandAfterHalf (size_t band)
{
    Bank bank;
    bank.prepare ({ 48000.0, 512, 2 });
    bank.setLint (0.5f);
    bank.setCharacter (0.5f);
    return bank.getBands()[band];
}

void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
}
} // namespace

class FilterBankValuesAtHalf : public ::testing::TestWithParam<SettingCase>
{
};

TEST_P (FilterBankValuesAtHalf, MatchTheVoicingTables)
{
    const auto& c = GetParam();
    const auto band = std::string (c.bank) == "tone" ? bandAfterHalf<ToneFilterBank> (c.band)
                                                     : bandAfterHalf<SpeakerFilterBank> (c.band);
    const auto value = c.field == Field::frequencyHz ? band.frequencyHz : band.gainDb;

    // The tables give five or six significant digits.
    EXPECT_NEAR (value, c.expected, std::max (1.0e-4, std::abs (c.expected) * 1.0e-5)) << c.bank << " band " << c.band;
}

INSTANTIATE_TEST_SUITE_P (Cases, FilterBankValuesAtHalf, ::testing::ValuesIn (valuesAtHalf));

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

        juce::AudioBuffer<float> buffer (2, 2048); // 128 steps
        buffer.clear();
        bank.process (buffer);

        ReferenceFilterBank reference (bank.getBands(), c.sampleRate, 2);
        juce::Random random (11);
        fillWithNoise (buffer, random);
        juce::AudioBuffer<float> expected (buffer);
        bank.process (buffer);
        reference.process (expected);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                ASSERT_EQ (buffer.getSample (ch, i), expected.getSample (ch, i))
                    << "lint " << c.lint << ", character " << c.character << ", rate " << c.sampleRate << ", channel "
                    << ch << ", sample " << i;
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
