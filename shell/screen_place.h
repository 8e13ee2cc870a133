#pragma once

#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

namespace kalidon {

// Where a window whose frame is `window` lands when kept inside `available`: as near to
// where it was wanted as fits. One larger than the area keeps its top-left corner inside.
QPoint PlaceInside(const QRect &window, const QRect &available);

// Moves a top-level window's frame to `wanted`, kept inside the available area of `screen`
// (none: wherever it was wanted).
void PlaceWindow(QWidget &window, const QPoint &wanted, const QScreen *screen);

} // namespace kalidon
