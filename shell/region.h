#pragma once

#include <QImage>
#include <QRegion>

class QPainter;
class QPixmap;
class QWidget;

namespace kalidon {

// Whether a picture's pixel is its key colour: the colour alone counts, not the alpha.
constexpr bool IsKeyColour(QRgb pixel, QRgb keyColour)
{
    return ((pixel ^ keyColour) & 0x00ffffffu) == 0;
}

// The visible part of a shaped window: everything except the pixels whose colour is
// exactly keyColour (alpha is not compared). A null picture gives an empty region.
QRegion RegionFromPicture(const QImage &picture, QRgb keyColour);

// Cuts the window to its picture's outline, and returns the outline; a null picture leaves it
// a plain rectangle. The window is made translucent as well: a compositor (and Wayland, which
// ignores the X11 shape) then shows the desktop outside the outline, as long as the window
// paints only inside it (see PaintInside).
QRegion ShapeWindow(QWidget &window, const QImage &picture, QRgb keyColour);

// Draws picture at the window's origin, inside outline only (all of it when the outline is
// empty): whatever a skin has outside the outline stays transparent.
void PaintInside(QPainter &painter, const QRegion &outline, const QPixmap &picture);

} // namespace kalidon
