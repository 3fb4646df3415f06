#include "engine/ValueMapping.h"

#include <algorithm>
#include <cmath>

void ValueMapping::setStart (float x, float y)
{
    x0 = std::max (x, 0.0f);
    y0 = y;
}

void ValueMapping::setEnd (float x, float y)
{
    x1 = std::min (x, 1.0f);
    y1 = y;
}

ValueMapping& ValueMapping::setKind (MappingKind newKind)
{
    kind = newKind;
    return *this;
}

float ValueMapping::map (float x) const
{
    // Written as "not greater" so that NaN lands here too.
    if (! (x > x0))
        return y0;

    if (x >= x1)
        return y1;

    // Between the points x0 < x < x1, so the divisions below never see zero.
    // A logarithmic mapping needs two positive ends; with any other it joins them
    // by a straight line rather than returning NaN or infinity.
    if (kind == MappingKind::logarithmic && y0 > 0.0f && y1 > 0.0f)
    {
        const auto l0 = std::log10 (y0);
        const auto l1 = std::log10 (y1);
        const auto t = (l1 - l0) * (x - x0) / (x1 - x0) + l0;
        return std::pow (10.0f, t);
    }

    return (x - x0) * (y1 - y0) / (x1 - x0) + y0;
}
