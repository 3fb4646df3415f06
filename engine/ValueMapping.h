#pragma once

/** How a ValueMapping joins its two points. A stored value outside this list maps
    like linear. */
enum class MappingKind : int
{
    linear = 0,
    logarithmic = 1
};

/** Maps a control value between 0 and 1 onto a physical setting (decibels, hertz).

    Below the start point the result is y0, above the end point y1; in between the
    points are joined by a straight line, or by equal ratios for equal steps when the
    kind is logarithmic (for frequencies). The ends return the stored outputs exactly.
    A plain value: copy it freely, map from any thread.
*/
struct ValueMapping
{
    float x0 = 0.0f;
    float x1 = 1.0f;
    float y0 = 0.0f;
    float y1 = 0.0f;
    MappingKind kind = MappingKind::linear;

    /** Start point; the input is clamped to 0 or more, the output kept as given. */
    void setStart (float x, float y);

    /** End point; the input is clamped to 1 or less, the output kept as given. */
    void setEnd (float x, float y);

    ValueMapping& setKind (MappingKind newKind);

    /** The setting for control value x. NaN gives y0. Never divides by zero, also
        when the points are equal or reversed. */
    float map (float x) const;
};
