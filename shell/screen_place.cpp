/*
 * Clamps a window's frame into a screen's available area one axis at a time, and moves a widget's
 * frame there.
 */
#include "shell/screen_place.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace kalidon {

namespace {

int placeAlong(int wanted, int length, int areaStart, int areaLength)
{
    // With an area of 0 to 800, a length of 200 and a wanted 700, min(700, 600) gives 600; a
    // length of 900 gives -100, which max raises to 0.
    return std::max(areaStart, std::min(wanted, areaStart + areaLength - length));
}

} // namespace

QPoint PlaceInside(const QRect &window, const QRect &available)
{
    if (available.isEmpty())
        return window.topLeft();
    return {placeAlong(window.x(), window.width(), available.x(), available.width()),
            placeAlong(window.y(), window.height(), available.y(), available.height())};
}

void PlaceWindow(QWidget &window, const QPoint &wanted, const QScreen *screen)
{
    const QRect frame(wanted, window.frameGeometry().size());
    window.move(screen ? PlaceInside(frame, screen->availableGeometry()) : wanted);
}

} // namespace kalidon
