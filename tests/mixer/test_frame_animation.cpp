#include "mixer/frame_animation.h"
#include "mixer/gif_frames.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace kalidon;

namespace {

// A GIF written byte by byte: a global table of 256 greys (index v is grey v), a loop
// extension ending in 0x00 like real animations carry, and each frame's pixels stored as
// literal 9-bit codes, so a test decides every byte of the image data.
class GifFile
{
public:
    explicit GifFile(QSize screen, bool loopExtension = true)
    {
        m_bytes = "GIF89a";
        word(screen.width());
        word(screen.height());
        m_bytes += QByteArray("\xF7\x00\x00", 3);
        for (int i = 0; i < 256; ++i)
            m_bytes += QByteArray(3, static_cast<char>(i));
        if (loopExtension)
            m_bytes += QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    }

    // A delay below 0 leaves out the graphic control extension.
    GifFile &frame(QRect rect, const std::vector<int> &pixels, int delayCs = 10)
    {
        if (delayCs >= 0) {
            gce.push_back(m_bytes.size());
            m_bytes += QByteArray("\x21\xF9\x04\x04", 4);
            word(delayCs);
            m_bytes += QByteArray(2, '\0');
        }
        m_bytes += '\x2C';
        for (int v : {rect.x(), rect.y(), rect.width(), rect.height()})
            word(v);
        m_bytes += '\0';
        m_bytes += '\x08';
        QByteArray data;
        quint32 bits = 0;
        int count = 0;
        auto put = [&](int code) {
            bits |= static_cast<quint32>(code) << count;
            for (count += 9; count >= 8; count -= 8, bits >>= 8)
                data += static_cast<char>(bits & 0xff);
        };
        put(256);
        for (int p : pixels)
            put(p);
        put(257);
        if (count > 0)
            data += static_cast<char>(bits & 0xff);
        Q_ASSERT(data.size() < 256);
        m_bytes += static_cast<char>(data.size());
        m_bytes += data + '\0';
        return *this;
    }

    GifFile &fill(QRect rect, int grey, int delayCs = 10)
    {
        return frame(rect,
                std::vector<int>(static_cast<std::size_t>(rect.width() * rect.height()), grey),
                delayCs);
    }

    QByteArray bytes() const { return m_bytes + ';'; }

    // Where each graphic control extension's 0x21 is.
    std::vector<qsizetype> gce;

private:
    void word(int v)
    {
        m_bytes += static_cast<char>(v & 0xff);
        m_bytes += static_cast<char>(v >> 8);
    }

    QByteArray m_bytes;
};

QRgb Grey(int v)
{
    return qRgb(v, v, v);
}

QImage Picture(const QLabel *label)
{
    return label->pixmap().toImage();
}

bool AllOf(const QImage &image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != (colour & 0xffffff))
                return false;
        }
    }
    return !image.isNull();
}

const QPoint element0(20, 50);

} // namespace

class TestFrameAnimation : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_work;
    QString m_oldDir;
    std::unique_ptr<QWidget> m_window;
    FrameAnimation *m_animation = nullptr;

    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("a.gif"))
    {
        const QString path = m_work.filePath(QStringLiteral("files/") + name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Three frames: a 6 x 5 canvas of grey 10, a 2 x 2 patch of grey 200 at (1, 2), and a
    // single pixel of grey 50 at (4, 0).
    GifFile threeFrames(int lastDelayCs = 12)
    {
        GifFile gif(QSize(6, 5));
        gif.fill(QRect(0, 0, 6, 5), 10, 7)
                .fill(QRect(1, 2, 2, 2), 200, 9)
                .fill(QRect(4, 0, 1, 1), 50, lastDelayCs);
        return gif;
    }

private slots:

    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("files")));
        // Loading must not write a frame file into the working folder, wherever it is.
        m_oldDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_work.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldDir); }

    void init()
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(296, 133);
        m_animation = new FrameAnimation(m_window.get(), element0);
        m_window->show();
    }

    void cleanup()
    {
        m_window.reset();
        for (const QString &dir : {m_work.path(), m_work.filePath(QStringLiteral("files")),
                     QDir::tempPath(), m_oldDir})
            QVERIFY2(
                    !QFile::exists(QDir(dir).filePath(QStringLiteral("tmp.gif"))), qPrintable(dir));
    }

    void startsWithAnEmptyFirstElement()
    {
        QCOMPARE(m_animation->elementCount(), 1);
        QLabel *first = m_animation->element(0);
        QCOMPARE(first->objectName(), QStringLiteral("AnimatedGIF(0)"));
        QCOMPARE(first->parentWidget(), m_window.get());
        QCOMPARE(first->pos(), element0);
        QVERIFY(first->isVisible());
        QVERIFY(first->pixmap().isNull());
        QCOMPARE(m_animation->timer().objectName(), QStringLiteral("AnimationTimer"));
        QVERIFY(!m_animation->timer().isActive());
    }

    // Each stream is the head up to the first marker's 0x21, then the frame from its 0xF9 to
    // the next marker's 0x21; the last one stops two bytes before the end of the file.
    void cutsFramesAtEachMarker()
    {
        const GifFile gif = threeFrames();
        const QByteArray file = gif.bytes();
        const GifSplit split = SplitGifFrames(file);
        QVERIFY(split.complete);
        QCOMPARE(split.head, file.left(gif.gce[0] + 1));
        QCOMPARE(split.head.right(2), QByteArray("\x00\x21", 2));
        QCOMPARE(split.frames.size(), std::size_t(3));
        const qsizetype ends[] = {gif.gce[1], gif.gce[2], file.size() - 3};
        const int delays[] = {70, 90, 120};
        const QPoint offsets[] = {{0, 0}, {1, 2}, {4, 0}};
        for (std::size_t k = 0; k < 3; ++k) {
            const qsizetype from = gif.gce[k] + 1;
            QCOMPARE(split.frames[k].stream, split.head + file.mid(from, ends[k] + 1 - from));
            QCOMPARE(split.frames[k].delayMs, delays[k]);
            QCOMPARE(split.frames[k].offset, offsets[k]);
        }
        QCOMPARE(split.frames[0].stream.right(2), QByteArray("\x00\x21", 2));
    }

    void oneExtensionKeepsShowingTheFirstElement()
    {
        GifFile gif(QSize(3, 2));
        gif.frame(QRect(0, 0, 3, 2), {1, 2, 3, 4, 5, 6}, 15);
        m_animation->load(write(gif.bytes()));
        QCOMPARE(m_animation->elementCount(), 1);
        const QImage picture = Picture(m_animation->element(0));
        QCOMPARE(picture.size(), QSize(3, 2));
        QCOMPARE(picture.pixel(0, 0), Grey(1));
        QCOMPARE(picture.pixel(2, 1), Grey(6));
        QCOMPARE(m_animation->delayOf(0), 150);
        QCOMPARE(m_animation->timer().interval(), 150);
        QVERIFY(m_animation->timer().isActive());
        m_animation->tick();
        QCOMPARE(m_animation->currentFrame(), 0);
        QVERIFY(m_animation->element(0)->isVisible());
        QVERIFY(m_animation->timer().isActive());
    }

    // Without a graphic control extension the file but its first and last two bytes is one
    // picture; its "delay" comes from the signature's bytes and is beyond the timer's range,
    // so the timer keeps its first interval.
    void noExtensionLoadsTheWholeFileAsOnePicture()
    {
        GifFile gif(QSize(2, 2), false);
        gif.frame(QRect(0, 0, 2, 2), {30, 60, 90, 120}, -1);
        m_animation->load(write(gif.bytes()));
        QCOMPARE(m_animation->elementCount(), 1);
        const QImage picture = Picture(m_animation->element(0));
        QCOMPARE(picture.size(), QSize(2, 2));
        QCOMPARE(picture.pixel(1, 1), Grey(120));
        QCOMPARE(m_animation->delayOf(0), ('9' + 256 * 'a') * 10);
        QCOMPARE(m_animation->timer().interval(), 500);
        QVERIFY(m_animation->timer().isActive());
    }

    // Frames are placed at element 0 plus their offsets, each sized to its own rectangle,
    // revealed one by one and all hidden again when the cycle restarts.
    void timerRevealsFramesAndRestarts()
    {
        m_animation->load(write(threeFrames().bytes()));
        QCOMPARE(m_animation->elementCount(), 3);
        QCOMPARE(m_animation->currentFrame(), 0);
        QCOMPARE(m_animation->lastFrame(), 2);
        const QRect places[] = {{element0, QSize(6, 5)}, {element0 + QPoint(1, 2), QSize(2, 2)},
                {element0 + QPoint(4, 0), QSize(1, 1)}};
        const int greys[] = {10, 200, 50};
        for (int i = 0; i < 3; ++i) {
            QLabel *label = m_animation->element(i);
            QCOMPARE(label->objectName(), QStringLiteral("AnimatedGIF(%1)").arg(i));
            QCOMPARE(label->geometry(), places[i]);
            QVERIFY(AllOf(Picture(label), Grey(greys[i])));
            QCOMPARE(label->isVisible(), i == 0);
        }
        QCOMPARE(m_animation->timer().interval(), 70);
        QVERIFY(m_animation->timer().isActive());

        // Later frames lie over earlier ones.
        QCOMPARE(m_window->childAt(element0 + QPoint(1, 2)), m_animation->element(0));
        m_animation->tick();
        QCOMPARE(m_animation->currentFrame(), 1);
        QVERIFY(m_animation->element(1)->isVisible());
        QVERIFY(!m_animation->element(2)->isVisible());
        QCOMPARE(m_animation->timer().interval(), 90);
        QCOMPARE(m_window->childAt(element0 + QPoint(1, 2)), m_animation->element(1));
        m_animation->tick();
        QCOMPARE(m_animation->currentFrame(), 2);
        QVERIFY(m_animation->element(1)->isVisible());
        QVERIFY(m_animation->element(2)->isVisible());
        QCOMPARE(m_animation->timer().interval(), 120);
        m_animation->tick();
        QCOMPARE(m_animation->currentFrame(), 0);
        QVERIFY(m_animation->element(0)->isVisible());
        QVERIFY(!m_animation->element(1)->isVisible());
        QVERIFY(!m_animation->element(2)->isVisible());
        QCOMPARE(m_animation->timer().interval(), 70);
        QVERIFY(m_animation->timer().isActive());

        // The running timer drives the same steps.
        QTRY_COMPARE(m_animation->currentFrame(), 1);
    }

    void zeroDelayStopsAtItsFrame_data()
    {
        QTest::addColumn<int>("zeroAt");
        QTest::newRow("first frame") << 0;
        QTest::newRow("last frame") << 2;
    }

    void zeroDelayStopsAtItsFrame()
    {
        QFETCH(int, zeroAt);
        GifFile gif(QSize(6, 5));
        for (int i = 0; i < 3; ++i)
            gif.fill(QRect(0, 0, 6, 5), 10 + i, i == zeroAt ? 0 : 5);
        m_animation->load(write(gif.bytes()));
        QCOMPARE(m_animation->elementCount(), 3);
        for (int i = 0; i < zeroAt; ++i) {
            QVERIFY(m_animation->timer().isActive());
            m_animation->tick();
        }
        QCOMPARE(m_animation->currentFrame(), zeroAt);
        QCOMPARE(m_animation->timer().interval(), 0);
        QVERIFY(!m_animation->timer().isActive());
        QTest::qWait(50); // it must stay on this frame: a moment in which it could move on
        QCOMPARE(m_animation->currentFrame(), zeroAt);
    }

    // Image data whose bytes happen to hold 0x00 0x21 0xF9 is cut there: the first frame
    // keeps only the data before it, and what follows becomes a frame of its own whose
    // header is image data. The decoder refuses that stream, so the element stays without a
    // picture and the animation does not start.
    void markerInsideImageDataStartsAFrame()
    {
        GifFile gif(QSize(5, 5));
        std::vector<int> pixels(25, 0);
        pixels[6] = 66;
        pixels[7] = 249;
        gif.frame(QRect(0, 0, 5, 5), pixels, 10);
        const QByteArray file = gif.bytes();
        const qsizetype inData = file.indexOf(QByteArray("\x00\x21\xF9", 3), gif.gce[0] + 1);
        QVERIFY(inData > file.indexOf('\x2C', gif.gce[0]));

        m_animation->load(write(file));
        QCOMPARE(m_animation->elementCount(), 2);
        // The first frame's data is cut short; what it has decodes into element 0.
        QCOMPARE(Picture(m_animation->element(0)).size(), QSize(5, 5));
        QCOMPARE(Picture(m_animation->element(0)).pixel(0, 0), Grey(0));
        QCOMPARE(m_animation->delayOf(0), 100);
        const auto byte = [&](qsizetype at) {
            return static_cast<unsigned char>(file[at]);
        };
        QCOMPARE(m_animation->delayOf(1), (byte(inData + 5) + 256 * byte(inData + 6)) * 10);
        QVERIFY(m_animation->element(1)->pixmap().isNull());
        QVERIFY(!m_animation->timer().isActive());
    }

    void secondLoadReplacesTheFirst()
    {
        m_animation->load(write(threeFrames().bytes(), QStringLiteral("three.gif")));
        QPointer<QLabel> old = m_animation->element(2);
        GifFile one(QSize(4, 4));
        one.fill(QRect(0, 0, 4, 4), 77, 20);
        const QString onePath = write(one.bytes(), QStringLiteral("one.gif"));

        // An empty name or a missing file changes nothing.
        for (const QString &name : {QString(), m_work.filePath(QStringLiteral("none.gif"))}) {
            m_animation->load(name);
            QCOMPARE(m_animation->elementCount(), 3);
            QVERIFY(m_animation->timer().isActive());
        }

        m_animation->tick();
        m_animation->load(onePath);
        QCOMPARE(m_animation->elementCount(), 1);
        QVERIFY(old.isNull());
        QVERIFY(AllOf(Picture(m_animation->element(0)), Grey(77)));
        QCOMPARE(m_animation->element(0)->size(), QSize(4, 4));
        QCOMPARE(m_animation->currentFrame(), 0);
        QCOMPARE(m_animation->lastFrame(), 0);
        QCOMPARE(m_animation->timer().interval(), 200);
        QVERIFY(m_animation->timer().isActive());
    }

    // Every cut of a file loads what it can without reading past its end; a cut inside a
    // frame's header keeps the frames before it and leaves the timer stopped.
    void truncatedFiles()
    {
        const GifFile gif = threeFrames();
        const QByteArray file = gif.bytes();
        for (qsizetype length = 0; length < file.size(); ++length) {
            m_animation->load(write(file.left(length)));
            QVERIFY(m_animation->elementCount() <= 3);
            m_animation->tick();
        }
        // The second frame's header ends 16 bytes after its 0xF9.
        m_animation->load(write(file.left(gif.gce[1] + 1 + 15)));
        QCOMPARE(m_animation->elementCount(), 1);
        QVERIFY(AllOf(Picture(m_animation->element(0)), Grey(10)));
        QVERIFY(!m_animation->timer().isActive());
        // Bare GIF heads have no header to read at all.
        m_animation->load(write(file.left(gif.gce[0] + 5)));
        QCOMPARE(m_animation->elementCount(), 1);
        QVERIFY(!m_animation->timer().isActive());
    }

    // The shipped animation, drawn over itself frame by frame in the window, looks the same
    // as the GIF decoder's own rendering of each frame.
    void shippedAnimationPlays()
    {
        const QString path = QStringLiteral(KALIDON_SHIPPED_ANIMATION);
        m_animation->load(path);
        const int count = m_animation->elementCount();
        QVERIFY(count >= 6);
        QVERIFY(m_animation->timer().isActive());
        QImageReader reader(path);
        const QRect corner(element0, reader.size());
        QVERIFY(reader.size().width() <= 36 && reader.size().height() <= 40);
        for (int i = 0; i < count; ++i) {
            const QLabel *label = m_animation->element(i);
            QVERIFY(!label->pixmap().isNull());
            QVERIFY(corner.contains(label->geometry()));
            QVERIFY(m_animation->delayOf(i) >= 80 && m_animation->delayOf(i) <= 150);
            if (i > 0)
                m_animation->tick();
            const QImage expected = reader.read().convertToFormat(QImage::Format_RGB32);
            const QImage shown =
                    m_window->grab(corner).toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown, expected);
        }
        QVERIFY(!reader.canRead());
    }
};

KALIDON_TEST_MAIN(TestFrameAnimation)
#include "test_frame_animation.moc"
