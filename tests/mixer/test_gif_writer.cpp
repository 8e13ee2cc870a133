/*
 * Checks that WriteGif output reads back through Qt's GIF reader with the same pixels, frame
 * offsets and delays. Colours builds a colour table, and Noise fills an image with pseudo-random
 * picks from it, seeded for each call so the same picture comes out on every run. Decode reads
 * every frame as RGB32 and can collect each frame's delay. The tests compare whole decoded images
 * with the source images.
 */
#include "test_main.h"
#include "tools/artwork/gif_writer.h"

#include <QBuffer>
#include <QImageReader>
#include <QTest>

using namespace kalidon::artwork;

namespace {

// Red equals i, so the colours stay distinct for counts up to 256.
QList<QRgb> Colours(int count)
{
    QList<QRgb> colours;
    for (int i = 0; i < count; ++i)
        colours.push_back(qRgb(i, (i * 7) & 0xff, 255 - i));
    return colours;
}

// Indices from a fixed pseudo-random sequence; noise keeps the code table growing to its
// 4096 limit and starting over.
QImage Noise(QSize size, const QList<QRgb> &colours, quint32 seed)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The high bits of the state are used, because the low bits of this generator repeat
            // with short periods.
            image.setPixel(x, y, colours.at(static_cast<int>((seed >> 16) % colours.size())));
        }
    }
    return image;
}

std::vector<QImage> Decode(QByteArray bytes, std::vector<int> *delays = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    std::vector<QImage> frames;
    QImage frame;
    // Reading stops at the end of the stream or at the first frame that fails to decode.
    while (reader.read(&frame)) {
        frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
        if (delays)
            delays->push_back(reader.nextImageDelay());
    }
    return frames;
}

} // namespace

class TestGifWriter : public QObject
{
    Q_OBJECT

private slots:

    void decodesToTheSamePixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("colours");
        QTest::newRow("one pixel, one colour") << QSize(1, 1) << 1;
        QTest::newRow("two colours") << QSize(5, 3) << 2;
        QTest::newRow("odd table size") << QSize(17, 9) << 5;
        // A full table of 256 colours and 10,800 pixels of noise push the codes to 12 bits.
        QTest::newRow("full table, codes reach 12 bits") << QSize(120, 90) << 256;
    }

    void decodesToTheSamePixels()
    {
        QFETCH(QSize, size);
        QFETCH(int, colours);
        const QList<QRgb> table = Colours(colours);
        const QImage picture = Noise(size, table, 7);
        // Each frame is an image, an offset and a delay in hundredths of a second.
        const std::vector<QImage> frames = Decode(WriteGif(size, table, {{picture, {}, 10}}));
        QCOMPARE(frames.size(), std::size_t(1));
        // The images compare equal only when their formats match, which is why Decode converts
        // every frame to RGB32.
        QCOMPARE(frames[0], picture);
    }

    // A later frame covers only its own rectangle, at its offset, over the frame before.
    void framesKeepTheirOffsetsAndDelays()
    {
        const QList<QRgb> table = Colours(16);
        const QImage whole = Noise(QSize(12, 10), table, 1);
        const QImage patch = Noise(QSize(4, 3), table, 2);
        std::vector<int> delays;
        const std::vector<QImage> frames = Decode(
                WriteGif(whole.size(), table, {{whole, {}, 12}, {patch, {5, 6}, 7}}), &delays);
        QCOMPARE(frames.size(), std::size_t(2));
        // Delays of 12 and 7 hundredths of a second read back as 120 and 70 ms.
        QCOMPARE(delays, (std::vector<int>{120, 70}));
        QImage expected = whole;
        // The expected picture is the first frame with the 4 x 3 patch drawn at (5, 6).
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x)
                expected.setPixel(5 + x, 6 + y, patch.pixel(x, y));
        }
        QCOMPARE(frames[1], expected);
    }
};

KALIDON_TEST_MAIN(TestGifWriter)
#include "test_gif_writer.moc"
