/*
 * Tests ValueMapping, which turns an input x into a setting between a start point (x0, y0) and an
 * end point (x1, y1), either linearly or logarithmically. Each row of a case table holds a mapping
 * built by makeMapping, an input, the expected output and a tolerance, and one parameterised test
 * runs every row. Separate tests cover how the setters clamp their arguments, the default kind,
 * chaining from a temporary, and a logarithmic mapping whose start is not positive.
 */
#include "engine/ValueMapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace
{
// Applies kind, start and end in that order; the setters clamp the x values into 0..1 (see
// SettersClampOnlyTheInputs), so every x used here lies in that range.
ValueMapping makeMapping (MappingKind kind, float xStart, float yStart, float xEnd, float yEnd)
{
    ValueMapping m;
    m.setKind (kind);
    m.setStart (xStart, yStart);
    m.setEnd (xEnd, yEnd);
    return m;
}

struct MapCase
{
    const char* what;
    ValueMapping mapping;
    float x;
    float expected;
    float tolerance; // 0 means the result must be exactly the expected value
};

// Lets gtest print a failing row by its description instead of a dump of the struct's bytes.
std::ostream& operator<< (std::ostream& os, const MapCase& c) { return os << c.what; }

const auto nan = std::numeric_limits<float>::quiet_NaN();
const auto lin = MappingKind::linear;
const auto logk = MappingKind::logarithmic;

const std::array<MapCase, 22> mapCases { {
    { "start point returns y0 exactly", makeMapping (lin, 0.0f, -35.0f, 1.0f, 35.0f), 0.0f, -35.0f, 0.0f },
    { "end point returns y1 exactly", makeMapping (lin, 0.0f, -35.0f, 1.0f, 35.0f), 1.0f, 35.0f, 0.0f },
    { "middle of a linear mapping", makeMapping (lin, 0.0f, -30.0f, 1.0f, 30.0f), 0.5f, 0.0f, 0.0f },
    { "below the start is clamped", makeMapping (lin, 0.0f, -35.0f, 1.0f, 35.0f), -0.5f, -35.0f, 0.0f },
    { "above the end is clamped", makeMapping (lin, 0.0f, -35.0f, 1.0f, 35.0f), 1.5f, 35.0f, 0.0f },
    { "late start: up to x0 gives y0", makeMapping (lin, 0.5f, 0.0f, 1.0f, 12.0f), 0.5f, 0.0f, 0.0f },
    { "late start: below x0 gives y0", makeMapping (lin, 0.5f, 0.0f, 1.0f, 12.0f), 0.2f, 0.0f, 0.0f },
    { "late start: interpolates from x0", makeMapping (lin, 0.5f, 0.0f, 1.0f, 12.0f), 0.75f, 6.0f, 0.0f },
    { "early end: x1 gives y1", makeMapping (lin, 0.0f, -0.1f, 0.5f, -5.0f), 0.5f, -5.0f, 0.0f },
    { "early end: above x1 gives y1", makeMapping (lin, 0.0f, -0.1f, 0.5f, -5.0f), 0.8f, -5.0f, 0.0f },
    { "downward output", makeMapping (lin, 0.0f, -0.1f, 0.5f, -5.0f), 0.25f, -2.55f, 1e-6f },
    { "log: geometric mean at the middle", makeMapping (logk, 0.0f, 20000.0f, 1.0f, 4000.0f), 0.5f, 8944.272f, 0.02f },
    { "log: early end, quarter", makeMapping (logk, 0.0f, 20.0f, 0.5f, 86.8f), 0.25f, 41.6653f, 1e-3f },
    { "log: early end, at x1", makeMapping (logk, 0.0f, 20.0f, 0.5f, 86.8f), 0.5f, 86.8f, 0.0f },
    { "log: early end, above x1", makeMapping (logk, 0.0f, 20.0f, 0.5f, 86.8f), 0.9f, 86.8f, 0.0f },
    { "log: start returns y0 exactly", makeMapping (logk, 0.0f, 20000.0f, 1.0f, 4000.0f), 0.0f, 20000.0f, 0.0f },
    { "NaN gives y0", makeMapping (lin, 0.0f, -35.0f, 1.0f, 35.0f), nan, -35.0f, 0.0f },
    { "NaN gives y0 (log)", makeMapping (logk, 0.0f, 20.0f, 0.5f, 86.8f), nan, 20.0f, 0.0f },
    { "equal points: at x0 gives y0", makeMapping (lin, 0.5f, 1.0f, 0.5f, 3.0f), 0.5f, 1.0f, 0.0f },
    { "equal points: above gives y1", makeMapping (lin, 0.5f, 1.0f, 0.5f, 3.0f), 0.50001f, 3.0f, 0.0f },
    { "reversed points: between gives y1", makeMapping (lin, 0.8f, 1.0f, 0.2f, 3.0f), 0.9f, 3.0f, 0.0f },
    { "kind outside the enum maps linearly", makeMapping (static_cast<MappingKind> (2), 0.0f, 0.0f, 1.0f, 10.0f), 0.3f,
      3.0f, 1e-6f },
} };
} // namespace

// Empty fixture; it exists only to give the parameterised test MapCase as its parameter type.
class ValueMappingMap : public ::testing::TestWithParam<MapCase>
{
};

TEST_P (ValueMappingMap, ReturnsTheExpectedSetting)
{
    const auto& c = GetParam();
    const auto result = c.mapping.map (c.x);

    // Fatal and checked first, so a NaN or infinite result is reported as such and skips the
    // comparison.
    ASSERT_TRUE (std::isfinite (result)) << c.what;
    // A zero tolerance demands bitwise float equality, used where the mapping must return y0 or y1
    // unchanged rather than a recomputed value.
    if (c.tolerance == 0.0f)
        EXPECT_EQ (result, c.expected) << c.what;
    else
        EXPECT_NEAR (result, c.expected, c.tolerance) << c.what;
}

// Each row of mapCases becomes its own test instance, numbered by its position in the table.
INSTANTIATE_TEST_SUITE_P (Cases, ValueMappingMap, ::testing::ValuesIn (mapCases));

// Only the x coordinates are clamped into 0..1: -0.2 becomes 0 and 1.5 becomes 1, while y0 5 and
// y1 7 are stored as given.
TEST (ValueMapping, SettersClampOnlyTheInputs)
{
    ValueMapping m;
    m.setStart (-0.2f, 5.0f);
    m.setEnd (1.5f, 7.0f);

    EXPECT_EQ (m.x0, 0.0f);
    EXPECT_EQ (m.y0, 5.0f);
    EXPECT_EQ (m.x1, 1.0f);
    EXPECT_EQ (m.y1, 7.0f);
}

TEST (ValueMapping, ChainsFromConstructionAndStartsLinear)
{
    EXPECT_EQ (ValueMapping().kind, MappingKind::linear);

    // setKind on a temporary must yield a value that can initialise a ValueMapping in the same
    // expression.
    const auto m = ValueMapping().setKind (MappingKind::logarithmic);
    EXPECT_EQ (m.kind, MappingKind::logarithmic);
}

// Only finiteness is required, since a logarithm of a start at 0 or -10 has no defined value.
TEST (ValueMapping, LogarithmicWithANonPositiveEndStaysFinite)
{
    // No owner builds one, but a NaN here would reach a filter's frequency.
    for (const auto yStart : { 0.0f, -10.0f })
        EXPECT_TRUE (std::isfinite (makeMapping (logk, 0.0f, yStart, 1.0f, 100.0f).map (0.5f)));
}
