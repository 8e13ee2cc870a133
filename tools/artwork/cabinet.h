#pragma once

#include "outline.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace kalidon::artwork {

// What makes one skin differ from another; the layout and outline stay put.
struct Skin
{
    QString fileName;
    QColor lacquerLight; // lit top of the cabinet
    QColor lacquerDark; // shaded bottom
    QColor rim; // outer edge of the silhouette
    QColor inset; // recessed plates and wells
    QColor felt; // key bed
    QColor glassLight; // display window
    QColor glassDark;
};

// Paints the cabinet over the whole picture, margins included; the caller stamps the
// outline on top, so nothing here needs to avoid the key colour.
QImage PaintCabinet(const Outline &outline, const Skin &skin);

} // namespace kalidon::artwork
