#pragma once

#include "gif_writer.h"

#include <QList>
#include <QRgb>
#include <QSize>

#include <vector>

namespace kalidon::artwork {

// The mixer's animation: an eighth note dancing over a little level meter, on the dark
// wine of the console inside a gold rim. The first frame is the whole canvas; the others
// repaint only the inside of the rim, opaque, at its offset.
QSize AnimationSize();
QList<QRgb> AnimationColours();
std::vector<GifImage> PaintAnimation();

} // namespace kalidon::artwork
