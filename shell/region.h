#pragma once

#include <QImage>
#include <QRegion>

class QWidget;

namespace kalidon {

// The visible part of a shaped window: everything except the pixels whose colour is
// exactly keyColour (alpha is not compared). A null picture gives an empty region.
QRegion RegionFromPicture(const QImage &picture, QRgb keyColour);

// Cuts the window to its picture's outline; a null picture leaves it a plain rectangle.
void ShapeWindow(QWidget &window, const QImage &picture, QRgb keyColour);

} // namespace kalidon
