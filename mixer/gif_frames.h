#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <vector>

namespace kalidon {

// One frame cut out of an animated GIF: a single-frame GIF stream of its own.
struct GifFrame
{
    // The file's common head followed by the frame's bytes, from the 0xF9 of its graphic
    // control extension up to and including the next extension's 0x00 0x21 (or, for the
    // last frame, up to the file's length minus 2).
    QByteArray stream;
    int delayMs = 0;
    // Where the frame sits in the animation, in pixels.
    QPoint offset;
    // The frame's own rectangle inside the decoded picture; empty when the frame's bytes do
    // not start with an extension followed directly by an image descriptor.
    QRect rect;
};

struct GifSplit
{
    QByteArray head;
    std::vector<GifFrame> frames;
    // False when a frame's 16-byte header ran past the end of the file: loading stops there.
    bool complete = true;
};

// Cuts a GIF file's bytes into frame streams by searching for 0x00 0x21 0xF9, the end of a
// block followed by a graphic control extension. The pattern is also found inside image
// data or colour tables, and is then taken for a frame start all the same.
GifSplit SplitGifFrames(const QByteArray &file);

// Decodes a frame stream in memory; a null image when the decoder refuses it.
QImage DecodeGifFrame(const GifFrame &frame);

} // namespace kalidon
