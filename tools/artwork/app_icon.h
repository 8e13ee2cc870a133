#pragma once

#include <QByteArray>
#include <QImage>

namespace kalidon::artwork {

// The program's icon for the desktop's menus: the window icon's small wooden organ with a
// note above it, drawn at any size. Below 32 px it has fewer, wider keys on whole pixels,
// so it still reads as an organ at 16 px.
QImage PaintAppIcon(int size);
// The same design as an SVG document (the large variant).
QByteArray AppIconSvg();

} // namespace kalidon::artwork
