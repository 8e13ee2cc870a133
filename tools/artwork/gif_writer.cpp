/*
 * Writes animated GIF files by hand. WriteGif puts out the header, a global colour table padded to
 * a power of two, and a block that repeats the animation. Each frame is reduced to indices into
 * that table and compressed by CompressGifIndices with LZW. CodeWriter packs the variable-width
 * codes into bytes and splits them into size-prefixed sub-blocks.
 */
#include "gif_writer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace kalidon::artwork {

namespace {

void PutWord(QByteArray &out, int value)
{
    // Words are little-endian: 283 goes out as 1B then 01.
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

// Codes are packed from the lowest bit up and cut into sub-blocks of at most 255 bytes.
class CodeWriter
{
public:
    void put(int code, int width)
    {
        // Fewer than 8 bits are ever left pending, and codes are at most 12 bits wide, so the
        // 32-bit buffer cannot overflow.
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        while (m_count >= 8) {
            m_bytes.append(static_cast<char>(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }

    // The partial last byte is padded with zero bits. For 600 bytes the sub-blocks hold 255, 255
    // and 90 bytes, followed by a zero-length block that ends the data.
    QByteArray blocks()
    {
        if (m_count > 0)
            m_bytes.append(static_cast<char>(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
        QByteArray out;
        for (qsizetype at = 0; at < m_bytes.size(); at += 255) {
            const QByteArray block = m_bytes.mid(at, 255);
            out.append(static_cast<char>(block.size()));
            out.append(block);
        }
        out.append('\0');
        return out;
    }

private:
    QByteArray m_bytes;
    std::uint32_t m_bits = 0;
    int m_count = 0;
};

int TableBits(qsizetype colours)
{
    int bits = 1;
    // Smallest bit count whose power of two holds the colours: 2 gives 1, 3 gives 2, 256 gives 8;
    // 0 or 1 colours still give 1.
    while ((qsizetype(1) << bits) < colours)
        ++bits;
    return bits;
}

} // namespace

QByteArray CompressGifIndices(const std::vector<unsigned char> &indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    constexpr int maxCode = 4096;
    QByteArray out;
    out.append(static_cast<char>(minCodeSize));
    CodeWriter writer;
    std::unordered_map<int, int> table; // (prefix code << 8 | index) -> code
    int width = minCodeSize + 1;
    int next = end + 1;
    writer.put(clear, width);
    if (indices.empty()) {
        writer.put(end, width);
        return out + writer.blocks();
    }
    int prefix = indices.front();
    for (std::size_t i = 1; i < indices.size(); ++i) {
        // The index is below 256, so shifting the prefix code 8 bits keeps each prefix-and-index
        // pair a distinct key.
        const int key = prefix << 8 | indices[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.put(prefix, width);
        // Next stays at most 4095 inside this branch, so it never equals 4096, and the width stops
        // at 12 bits.
        if (next < maxCode) {
            table.emplace(key, next);
            // The reader widens its codes as soon as its table reaches the next power of two.
            if (next == (1 << width))
                ++width;
            ++next;
        } else {
            // With the table full, a clear code tells the reader to start over, and both sides
            // reset their width and next code together.
            writer.put(clear, width);
            table.clear();
            width = minCodeSize + 1;
            next = end + 1;
        }
        // The index that could not extend the match starts the next string.
        prefix = indices[i];
    }
    writer.put(prefix, width);
    writer.put(end, width);
    return out + writer.blocks();
}

QByteArray WriteGif(QSize canvas, const QList<QRgb> &colours, const std::vector<GifImage> &frames)
{
    const int bits = TableBits(colours.size());
    QByteArray out("GIF89a");
    PutWord(out, canvas.width());
    PutWord(out, canvas.height());
    // The packed byte sets the global-table flag, then puts bits minus 1 in both the
    // colour-resolution field and the table-size field.
    out.append(static_cast<char>(0x80 | (bits - 1) << 4 | (bits - 1)));
    out.append('\0'); // background: the first colour
    out.append('\0'); // square pixels
    // The table must hold exactly 2^bits entries, so slots past the given colours are filled with
    // black.
    for (int i = 0; i < (1 << bits); ++i) {
        const QRgb c = i < colours.size() ? colours.at(i) : qRgb(0, 0, 0);
        out.append(static_cast<char>(qRed(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qBlue(c)));
    }
    // Repeat for ever.
    out.append("\x21\xFF\x0B"
               "NETSCAPE2.0"
               "\x03\x01",
            16);
    PutWord(out, 0);
    out.append('\0');

    for (const GifImage &frame : frames) {
        // Each pixel is mapped to a colour from colours, with dithering avoided, so the frame uses
        // the given palette as it stands.
        const QImage indexed = frame.picture.convertToFormat(
                QImage::Format_Indexed8, colours, Qt::ThresholdDither | Qt::AvoidDither);
        out.append("\x21\xF9\x04", 3);
        out.append(static_cast<char>(1 << 2)); // leave the frame in place, no transparency
        PutWord(out, frame.delay);
        out.append('\0');
        out.append('\0');
        out.append('\x2C');
        PutWord(out, frame.offset.x());
        PutWord(out, frame.offset.y());
        PutWord(out, indexed.width());
        PutWord(out, indexed.height());
        out.append('\0'); // no local table, not interlaced
        std::vector<unsigned char> indices;
        indices.reserve(static_cast<std::size_t>(indexed.width() * indexed.height()));
        for (int y = 0; y < indexed.height(); ++y) {
            const uchar *line = indexed.constScanLine(y);
            indices.insert(indices.end(), line, line + indexed.width());
        }
        // LZW needs a minimum code size of at least 2, even for a one-bit colour table.
        out.append(CompressGifIndices(indices, std::max(2, bits)));
    }
    out.append('\x3B');
    return out;
}

} // namespace kalidon::artwork
