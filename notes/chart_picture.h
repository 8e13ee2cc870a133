#pragma once

#include <QSize>

class QPainter;

namespace kalidon {

inline constexpr QSize chartPictureSize(400, 119);

// The chart: the organ keys that the computer keyboard reaches, each with the letter that
// notes are written in, and the drum keys. Drawn, not copied from a picture, so it stays
// sharp when printed at the printer's resolution.
void PaintChart(QPainter &painter);

} // namespace kalidon
