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

inline constexpr std::array<int, 61> keyLeft{1560, 1680, 1815, 2025, 2040, 2295, 2415, 2520, 2715,
        2760, 2985, 3000, //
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

constexpr int presetLeft(int i)
{
    return 8280 + 240 * (i % 8);
}

constexpr int presetTop(int i)
{
    return i < 8 ? 1080 : 1320;
}

// Each preset's number, in the seven pixel rows just above its button.
constexpr QRect presetNumber(int i)
{
    return twipsRect(presetLeft(i) - 45, presetTop(i) - 105, 225, 105);
}

} // namespace kalidon::layout

namespace kalidon::layout {

// Sliders sit in the wells of the panel's left, their captions above them.
inline constexpr QRect volRect = twipsRect(465, 540, 270, 1350);
inline constexpr QRect temRect = twipsRect(1365, 540, 270, 1350);
inline constexpr QRect bassRect = twipsRect(2265, 540, 270, 1350);
inline constexpr QRect volCaption = twipsRect(165, 270, 870, 195);
inline constexpr QRect temCaption = twipsRect(1065, 270, 870, 195);
inline constexpr QRect bassCaption = twipsRect(1965, 270, 870, 195);

// The display: status line and volume, then the meter, lights and mute icon below it.
inline constexpr QRect statusLine = twipsRect(3060, 330, 2280, 330);
inline constexpr QRect volumeNumber = twipsRect(4500, 690, 810, 270);
inline constexpr QRect meterBar = twipsRect(3150, 1350, 750, 420);
inline constexpr int meterRestTwips = 10;
inline constexpr int meterHeightTwips = 420;
inline constexpr QRect light0 = twipsRect(4080, 1380, 150, 150);
inline constexpr QRect light1 = twipsRect(4080, 1650, 150, 150);
inline constexpr QRect muteIcon = twipsRect(4440, 1380, 360, 360);

// Command buttons on the rail under the speaker grille, in two rows: the recorder, read
// from the right as Hebrew is (record, play, repeat, save, load), then the rest.
inline constexpr QRect recordButton = twipsRect(7410, 1515, 540, 210);
inline constexpr QRect playButton = twipsRect(6825, 1515, 540, 210);
inline constexpr QRect repeatBox = twipsRect(6600, 1515, 180, 210);
inline constexpr QRect saveButton = twipsRect(6075, 1515, 480, 210);
inline constexpr QRect loadButton = twipsRect(5550, 1515, 480, 210);
inline constexpr QRect stopEcho = twipsRect(5550, 1755, 750, 210);
inline constexpr QRect notesButton = twipsRect(6345, 1755, 840, 210);
inline constexpr QRect chartButton = twipsRect(7230, 1755, 240, 210);
inline constexpr QRect recordingLight = twipsRect(7725, 1785, 150, 150);

// The demonstration tunes, stacked at the right of the meter plate.
constexpr QRect tuneButton(int i)
{
    return twipsRect(4935, 1230 + 240 * i, 405, 210);
}

// Percussion pads F1..F12, three to a row, in the cheek left of the keys.
constexpr QRect percussionRect(int i)
{
    return twipsRect(150 + 450 * (i % 3), 2280 + 360 * (i / 3), 390, 300);
}

// The skin selector on the right cheek: labels "4", "*", "1", "2", "3" over the strip.
// "*", "1", "2" and "3" sit centred on their swatches, right of the strip's caption.
inline constexpr std::array<QRect, 5> skinLabel{twipsRect(10455, 2220, 105, 240), // "*"
        twipsRect(10455, 2520, 105, 195), twipsRect(10455, 2880, 105, 195),
        twipsRect(10455, 3240, 105, 195), twipsRect(10440, 1680, 90, 195)};
inline constexpr QRect skinStrip = twipsRect(10330, 2160, 270, 1410);

// The rail under the preset plate: the mixer icon (one of its two pictures at a time), then
// the small symbol labels.
inline constexpr QRect mixerIcon = twipsRect(8250, 1665, 420, 330);
inline constexpr QRect optionsLabel = twipsRect(10050, 1650, 300, 330);
inline constexpr QRect effectsIcon = twipsRect(8715, 1665, 420, 330);
inline constexpr QRect logo = twipsRect(9150, 1665, 285, 330);
inline constexpr QRect helpLabel = twipsRect(9450, 1650, 300, 330);
inline constexpr QRect aboutLabel = twipsRect(9750, 1650, 300, 330);

// Right of the name plate, inside the rim's curve: the flashing web link on its plate, then
// minimise and the web button. The power button sits left of the name.
inline constexpr QRect linkPlate = twipsRect(7590, 195, 1710, 255);
inline constexpr QRect flashingLink = twipsRect(7605, 210, 1680, 225);
inline constexpr QRect minimiseButton = twipsRect(7590, 495, 600, 225);
// The options button stands where its popup unrolls (1870 twips down, 490 in), just right
// of it, in the gap between the sliders and the keys.
inline constexpr QRect optionsButton = twipsRect(1575, 1905, 810, 225);
inline constexpr QRect webButton = twipsRect(9120, 495, 660, 225);
inline constexpr QRect powerButton = twipsRect(5580, 210, 360, 360);
// The maker's address on a card of its own in the display's corner.
inline constexpr QRect makerLink = twipsRect(3090, 795, 1140, 195);

inline constexpr QRect focusButton = twipsRect(0, 0, 15, 15);

} // namespace kalidon::layout
