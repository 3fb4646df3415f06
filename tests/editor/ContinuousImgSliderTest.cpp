#include "editor/TaMeter2.h"
#include "tests/editor/GuiTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace
{
// The editor's meter size.
constexpr int meterWidth = 40;
constexpr int meterHeight = 366;

juce::Image renderMeter (double value, const juce::String& pngName = {})
{
    TaMeter2 meter;
    meter.setBounds (0, 0, meterWidth, meterHeight);
    meter.setValue (value, juce::dontSendNotification);
    return GuiTesting::render (meter, pngName);
}

bool sameRow (const juce::Image& a, const juce::Image& b, int row)
{
    return GuiTesting::samePixels (a, b, { 0, row, a.getWidth(), 1 }, { 0, row });
}

struct CoverCase
{
    double value;
    int coveredRows;
};

std::ostream& operator<< (std::ostream& os, const CoverCase& c)
{
    return os << "value " << c.value << " covering " << c.coveredRows << " rows";
}

// The cover moves in hundredths of the height, halfway steps going up: 0.875 leaves
// 12.5 steps covered, taken as 13, and 0.13 x 366 = 47.58 rows become 48.
constexpr std::array<CoverCase, 6> coverCases { {
    { 1.0, 0 },
    { 0.875, 48 },
    { 0.625, 139 },
    { 0.5, 183 },
    { 0.25, 274 },
    { 0.0, 366 },
} };

class MeterCover : public ::testing::TestWithParam<CoverCase>
{
};

// Every row above the boundary must look fully covered and every row below it fully
// lit. Rows where the cover is transparent look the same either way and prove nothing,
// so the boundary rows themselves must be ones that tell the two apart.
TEST_P (MeterCover, ValueCoversTheTopRowsInHundredthsOfTheHeight)
{
    const auto covered = GetParam().coveredRows;
    const auto lit = renderMeter (1.0);
    const auto dark = renderMeter (0.0);
    const auto picture = renderMeter (GetParam().value, "meter-" + juce::String (GetParam().value));

    for (int row = 0; row < meterHeight; ++row)
    {
        if (! sameRow (lit, dark, row))
        {
            EXPECT_TRUE (sameRow (picture, row < covered ? dark : lit, row)) << "row " << row;
        }
    }

    for (const auto boundaryRow : { covered - 1, covered })
    {
        if (boundaryRow > 0 && boundaryRow < meterHeight - 12)
        {
            EXPECT_FALSE (sameRow (lit, dark, boundaryRow)) << "row " << boundaryRow << " cannot tell lit from covered";
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Values, MeterCover, ::testing::ValuesIn (coverCases));

TEST (TaMeter2, StartsHalfLitAsAHorizontalSliderWithoutTextBox)
{
    TaMeter2 meter;

    EXPECT_EQ (meter.getValue(), 0.5);
    EXPECT_EQ (meter.getMinimum(), 0.0);
    EXPECT_EQ (meter.getMaximum(), 1.0);
    EXPECT_EQ (meter.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (meter.getTextBoxPosition(), juce::Slider::NoTextBox);
}

// Nothing is attached to a meter, so a click moves it until the editor sets it again.
TEST (TaMeter2, ClickSetsTheValueAndThePicture)
{
    TaMeter2 meter;
    meter.setBounds (0, 0, meterWidth, meterHeight);
    meter.setVisible (true);
    const auto before = GuiTesting::render (meter);

    GuiTesting::click (meter, { 34.0f, 100.0f });

    EXPECT_GT (meter.getValue(), 0.7);
    EXPECT_FALSE (GuiTesting::samePixels (before, GuiTesting::render (meter)));
}
} // namespace
