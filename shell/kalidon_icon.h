#pragma once

#include <QColor>
#include <QImage>

namespace kalidon {

// The organ's own colours, shared by the start-up pictures.
inline const QColor cabinetRed(140, 32, 48);
inline const QColor cabinetDark(70, 14, 24);
inline const QColor trimGold(214, 170, 80);

// The program's icon, 32 x 32 in 16 colours: a small organ with a note above its keys. The
// notification icon, the window icon and the start-up pictures all show it.
QImage DrawProgramIcon();

} // namespace kalidon
