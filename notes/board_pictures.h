#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace kalidon {

// Board pictures cut the window with this colour; only the design picture holds it.
inline constexpr QRgb boardKeyColour = 0xffff0000;
inline constexpr QSize boardPictureSize(283, 142);

// The board's design picture (skin 0), from which the window takes its outline. Until
// the artwork is in the resources, a plain board drawn here stands in for it.
QImage BoardDesignPicture();

// The design picture at the screen's density, its key colour transparent: what the board
// paints until a skin gives it another.
QPixmap BoardDesignPixmap();

// One of the board's icons (":/kalidon/icons/<name>.png"); null when it is missing, and
// the icon then draws a caption instead.
QPixmap BoardIcon(const char *name);

} // namespace kalidon
