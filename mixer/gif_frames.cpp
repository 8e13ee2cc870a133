#include "mixer/gif_frames.h"

#include <QBuffer>
#include <QImageReader>

namespace kalidon {

namespace {

const QByteArray marker("\x00\x21\xF9", 3);
constexpr qsizetype headerSize = 16;

int Word(const QByteArray &bytes, qsizetype at)
{
    return static_cast<unsigned char>(bytes[at]) + 256 * static_cast<unsigned char>(bytes[at + 1]);
}

// Reads the 16-byte header at start (the frame's 0xF9) into frame; false when the file ends
// before it does.
bool ReadHeader(const QByteArray &file, qsizetype start, GifFrame &frame)
{
    if (start < 0 || file.size() - start < headerSize)
        return false;
    const QByteArray header = file.mid(start, headerSize);
    frame.delayMs = Word(header, 3) * 10;
    frame.offset = QPoint(Word(header, 8), Word(header, 10));
    // 0xF9, size, flags, delay (2), transparent index, 0x00, then the image descriptor.
    if (static_cast<unsigned char>(header[7]) == 0x2C)
        frame.rect = QRect(frame.offset, QSize(Word(header, 12), Word(header, 14)));
    return true;
}

} // namespace

GifSplit SplitGifFrames(const QByteArray &file)
{
    GifSplit split;
    // start is where a frame's bytes begin: the 0xF9 of its marker.
    qsizetype start = 0;
    const qsizetype first = file.indexOf(marker);
    if (first >= 0) {
        split.head = file.left(first + 2);
        start = first + 2;
    } else {
        // Without any marker the whole file but its first byte is one frame.
        split.head = file.left(1);
        start = 1;
    }
    for (;;) {
        const qsizetype next = file.indexOf(marker, start + 1);
        if (next < 0)
            break;
        GifFrame frame;
        frame.stream = split.head + file.mid(start, next + 2 - start);
        if (!ReadHeader(file, start, frame)) {
            split.complete = false;
            return split;
        }
        split.frames.push_back(frame);
        start = next + 2;
    }
    // The last frame leaves out the file's last two bytes, normally the closing 0x00 of the
    // image data and the trailer.
    const qsizetype count = file.size() - 2 - start;
    if (count > 0) {
        GifFrame frame;
        frame.stream = split.head + file.mid(start, count);
        if (!ReadHeader(file, start, frame)) {
            split.complete = false;
            return split;
        }
        split.frames.push_back(frame);
    }
    return split;
}

// Qt's decoder takes the streams as they are, without a trailer, ending in the stray 0x21
// or cut before the closing 0x00, so nothing is added to them.
QImage DecodeGifFrame(const GifFrame &frame)
{
    QByteArray stream = frame.stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage canvas = reader.read();
    if (canvas.isNull())
        return canvas;
    // The decoder paints the frame into a canvas of the whole animation's size, at the
    // frame's offset; the frame's picture is its own rectangle, which is placed at that
    // offset in turn.
    const QRect own = frame.rect.intersected(canvas.rect());
    if (own.isEmpty() || own == canvas.rect())
        return canvas;
    return canvas.copy(own);
}

} // namespace kalidon
