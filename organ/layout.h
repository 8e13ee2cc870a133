#pragma once

#include "common/twips.h"

#include <array>

// Places of the organ window's controls, in twips.
namespace kalidon::layout {

inline constexpr int windowWidthPx = 719;
inline constexpr int windowHeightPx = 249;

inline constexpr int keyTop = 2160;
inline constexpr int whiteKeyHeight = 1575;
inline constexpr int blackKeyHeight = 975;
inline constexpr int blackKeyWidth = 200;

inline constexpr std::array<int, 61> keyLeft{
        1560, 1680, 1815, 2025, 2040, 2295, 2415, 2520, 2715, 2760, 2985, 3000, //
        3240, 3390, 3495, 3705, 3735, 3960, 4125, 4200, 4395, 4455, 4680, 4695, //
        4935, 5100, 5170, 5400, 5415, 5655, 5805, 5900, 6090, 6135, 6360, 6375, //
        6610, 6795, 6855, 7080, 7095, 7330, 7500, 7570, 7755, 7815, 8040, 8055, //
        8280, 8490, 8550, 8760, 8760, 9030, 9180, 9240, 9450, 9510, 9720, 9750, //
        10005};

constexpr int whiteKeyWidth(int index)
{
    switch (index) {
    case 0:
        return 255;
    case 2:
        return 230;
    case 4:
    case 12:
    case 19:
        return 250;
    case 48:
    case 52:
    case 55:
        return 270;
    case 59:
    case 60:
        return 260;
    default:
        return 240;
    }
}

// Preset buttons: two rows of eight small squares.
inline constexpr int presetSize = 135;
constexpr int presetLeft(int i) { return 8280 + 240 * (i % 8); }
constexpr int presetTop(int i) { return i < 8 ? 1080 : 1320; }

} // namespace kalidon::layout

namespace kalidon::layout {

// Sliders and their captions in the left of the top panel; status and volume in the display.
inline constexpr QRect volRect = twipsRect(450, 510, 270, 1410);
inline constexpr QRect temRect = twipsRect(1275, 510, 270, 1410);
inline constexpr QRect bassRect = twipsRect(2100, 510, 270, 1410);
inline constexpr QRect volCaption = twipsRect(180, 240, 810, 225);
inline constexpr QRect temCaption = twipsRect(1005, 240, 810, 225);
inline constexpr QRect bassCaption = twipsRect(1830, 240, 810, 225);
inline constexpr QRect statusLine = twipsRect(3090, 360, 2220, 330);
inline constexpr QRect volumeNumber = twipsRect(4500, 720, 810, 300);
inline constexpr QRect focusButton = twipsRect(0, 0, 15, 15);

} // namespace kalidon::layout
