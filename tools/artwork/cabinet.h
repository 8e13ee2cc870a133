#pragma once

#include "outline.h"
#include "paint.h"

#include <QImage>

namespace kalidon::artwork {

// Paints the cabinet over the whole picture, margins included, at scale (1 or 2); the
// caller stamps the outline on top, so nothing here needs to avoid the key colour.
QImage PaintCabinet(const Outline &outline, const Skin &skin, int scale);

} // namespace kalidon::artwork
