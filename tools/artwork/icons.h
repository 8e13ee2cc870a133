#pragma once

#include "paint.h"

#include <QImage>

#include <array>

namespace kalidon::artwork {

// The notes board's icons, on a transparent ground so they sit on every skin: a
// closed padlock (32 x 32), an open one (31 x 34) and an eraser (32 x 32), at scale 1 or 2.
QImage PaintLock(int scale);
QImage PaintUnlock(int scale);
QImage PaintClear(int scale);

// The skin selector's strip (18 x 94): the word "SKINS" up its left side and, under
// each selector label, a swatch of the skin it picks.
QImage PaintStrip(const std::array<Skin, 4> &skins, int scale);

} // namespace kalidon::artwork
