#pragma once

#include <array>

/** Where the editor puts each control on the 1600 x 800 background, in the
    background's own pixels, and what the picture prints under it. The art and the
    preview are both drawn from this one table. */
namespace FaceLayout
{
enum class Kind
{
    toggle,
    knob,
    meter,
    cable,
    barDisplay,
    bypassedOverlay,
    presetPanel,
    sizePicker
};

struct Place
{
    Kind kind;
    const char* label; // printed under the control; nullptr for none
    float x, y, width, height;
};

inline constexpr std::array<Place, 16> places { {
    { Kind::toggle, "Bypass", 200, 194, 84, 42 },
    { Kind::toggle, "Auto Gain On", 182, 522, 84, 42 },
    { Kind::toggle, "Speaker Mode", 775, 693, 84, 42 },
    { Kind::knob, "In Gain", 194, 638, 59, 59 },
    { Kind::knob, "Grit Blend", 551, 520, 59, 59 },
    { Kind::knob, "Out Gain", 1289, 639, 59, 59 },
    { Kind::knob, "Grit", 529, 348, 101, 101 },
    { Kind::knob, "Lint", 1012, 348, 101, 101 },
    { Kind::knob, "Character", 1157, 348, 101, 101 },
    { Kind::meter, nullptr, 423, 111, 63.954315f, 586 },
    { Kind::meter, nullptr, 1438, 111, 63.954315f, 586 },
    { Kind::cable, nullptr, 729, 603, 30, 130 },
    { Kind::barDisplay, nullptr, 730, 248, 203, 180 },
    { Kind::bypassedOverlay, nullptr, 747, 323.47f, 174, 38 },
    { Kind::presetPanel, nullptr, 1040, 140, 335, 140 },
    { Kind::sizePicker, nullptr, 1370, 57, 169, 30 },
} };
} // namespace FaceLayout
