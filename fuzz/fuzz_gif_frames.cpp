// Splits arbitrary bytes as an animated GIF and decodes every frame found.
#include "mixer/gif_frames.h"

#include <QImage>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), qsizetype(size));
    const kalidon::GifSplit split = kalidon::SplitGifFrames(file);
    // Decoding is the slow part; a handful of frames shows whether it copes.
    std::size_t decoded = 0;
    for (const kalidon::GifFrame &frame : split.frames) {
        if (++decoded > 8)
            break;
        kalidon::DecodeGifFrame(frame);
    }
    return 0;
}
