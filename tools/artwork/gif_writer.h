#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRgb>
#include <QSize>

#include <vector>

namespace kalidon::artwork {

// One frame of an animation: its picture, where it sits on the canvas and how long it
// shows, in hundredths of a second.
struct GifImage
{
    QImage picture;
    QPoint offset;
    int delay = 10;
};

// A GIF89a animation that repeats for ever, every frame mapped to the nearest colour of one
// global table (at most 256 colours) and drawn over the frames before it (no disposal).
// Each frame carries its own graphic control extension with its delay. Qt reads GIF but
// cannot write it.
QByteArray WriteGif(QSize canvas, const QList<QRgb> &colours, const std::vector<GifImage> &frames);

// The LZW-compressed image data of one frame's colour indices, as data sub-blocks with their
// closing 0x00, preceded by the minimum code size.
QByteArray CompressGifIndices(const std::vector<unsigned char> &indices, int minCodeSize);

} // namespace kalidon::artwork
