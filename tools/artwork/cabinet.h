#pragma once

#include "outline.h"
#include "paint.h"

#include <QImage>

namespace kalidon::artwork {

// Paints the cabinet over the whole picture, margins included; the caller stamps the
// outline on top, so nothing here needs to avoid the key colour.
QImage PaintCabinet(const Outline &outline, const Skin &skin);

} // namespace kalidon::artwork
