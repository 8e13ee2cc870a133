#pragma once

#include <QRect>

namespace kalidon {

// Window layouts are written in twips so the tables read like the design sheets.
inline constexpr int twipsPerPixel = 15;

constexpr int px(int twips)
{
    return twips >= 0 ? (twips + twipsPerPixel / 2) / twipsPerPixel
                      : -((-twips + twipsPerPixel / 2) / twipsPerPixel);
}

// Edges are rounded, not the width, so neighbours that touch in twips touch in pixels.
constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(left + width) - px(left), px(top + height) - px(top));
}

static_assert(px(1560) == 104 && px(5170) == 345 && px(-15) == -1);

} // namespace kalidon
