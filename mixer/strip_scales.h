#pragma once

#include "common/twips.h"

#include <algorithm>
#include <cmath>

namespace kalidon {

// The two strips measure the pointer's height in their own units from the top edge of their
// drawing area; halves round to even, as the scales always did.
inline constexpr double twipsPerStripNote = 22.558945;
inline constexpr double twipsPerBendUnit = 0.17487645;
// Drawing areas inside the one-pixel borders.
inline constexpr int stripInsideHeight = 93;
inline constexpr int benderInsideHeight = 94;
inline constexpr int bendCentre = 8192;

inline int roundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode: to even
}

// The strip's note for a pointer y pixels below the top of its drawing area: 0 at the top
// row, 61 at the bottom one.
inline int stripNoteAt(int y)
{
    return roundHalfEven(y * double(twipsPerPixel) / twipsPerStripNote);
}

// The bend value for a pointer y pixels below the bender's top: 0 at the top, 7977 at the
// bottom row. A pointer dragged beyond the strip counts as on its nearest edge, so the value
// stays a valid 14-bit bend.
inline int bendAt(int y)
{
    const int inside = std::clamp(y, 0, benderInsideHeight - 1);
    return roundHalfEven(inside * double(twipsPerPixel) / twipsPerBendUnit);
}

} // namespace kalidon
