#pragma once

#include <QColor>
#include <QImage>

namespace kalidon {

// The organ's own colours, shared by the start-up pictures.
inline const QColor cabinetRed(140, 32, 48);
inline const QColor cabinetDark(70, 14, 24);
inline const QColor trimGold(214, 170, 80);

// The program's icon, a small organ keyboard on the cabinet's red, drawn at any size.
QImage KalidonIcon(int size);

} // namespace kalidon
