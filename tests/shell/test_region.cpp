/*
 * Tests RegionFromPicture, which turns a picture into the region of pixels whose RGB is not the
 * key colour, and ShapeWindow, which masks a window with that region. Small pictures are drawn
 * from character rows and compared with a region built by subtracting the expected holes from the
 * full rectangle. A seeded random picture repeats the check against pixel-by-pixel subtraction.
 * The shipped pictures, loaded from resources, are checked for size and for what each must hold:
 * matching outlines, control zones left whole, no key pixel stranded inside, a transparent ground,
 * or red values far from the middle.
 */
#include "shell/region.h"
#include "test_main.h"

#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

#include <cstring>

using namespace kalidon;

namespace {

// The yellow key: pixels of exactly this RGB are cut out of the window shape.
constexpr QRgb key = qRgb(255, 255, 0);
// The red key that the board's outline is drawn in.
constexpr QRgb boardKey = qRgb(255, 0, 0);

// '.' plain, 'Y' key colour, 'n' one step off the key, 'a' key colour fully transparent.
QImage Picture(const QStringList &rows, QImage::Format format)
{
    // No rows gives a null image, which the holes test expects to become an empty region.
    if (rows.isEmpty())
        return {};
    // Width comes from the first row; every row must be at least as long, since each is indexed up
    // to that width.
    QImage image(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()),
            QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (rows[y][x].toLatin1()) {
            case 'Y':
                image.setPixel(x, y, key);
                break;
            case 'n':
                // One step below the key in green only, so a match that allowed any tolerance
                // would wrongly cut it.
                image.setPixel(x, y, qRgb(255, 254, 0));
                break;
            case 'a':
                // Key RGB with zero alpha: it still counts as key, since only RGB is compared.
                image.setPixel(x, y, qRgba(255, 255, 0, 0));
                break;
            default:
                image.setPixel(x, y, qRgb(40, 90, 200));
            }
        }
    }
    // Drawn in ARGB32, then converted, so the same rows test other formats such as 24-bit and
    // premultiplied.
    return image.convertToFormat(format);
}

// Same point set, whatever rectangles each side is made of.
bool SamePixels(const QRegion &a, const QRegion &b)
{
    // The XOR is empty only when each pixel is in both or in neither, so different splits into
    // rectangles do not matter.
    return a.xored(b).isEmpty();
}

qint64 Area(const QRegion &region)
{
    // Sums rectangle areas in 64 bits; a QRegion's rectangles do not overlap, so this is its pixel
    // count.
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

int KeyPixels(const QImage &picture, QRgb colour = key)
{
    // Converting to RGB32 gives one QRgb per pixel whatever the source format, and the 0xffffff
    // mask drops alpha, so transparent key pixels count too.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += (line[x] & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    }
    return count;
}

// Key pixels joined to the picture's edge through other key pixels. A stray one inside
// the outline would punch a pinhole through the window.
int KeyPixelsReachingEdge(const QImage &picture, QRgb colour)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int w = rgb.width();
    const int h = rgb.height();
    const auto isKey = [&](int x, int y) {
        return (rgb.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    };
    QList<bool> seen(qsizetype(w) * h, false);
    QList<QPoint> todo;
    // Seeds every border pixel; corners are pushed twice, and the seen flags absorb the repeats.
    for (int x = 0; x < w; ++x)
        todo << QPoint(x, 0) << QPoint(x, h - 1);
    for (int y = 0; y < h; ++y)
        todo << QPoint(0, y) << QPoint(w - 1, y);
    int count = 0;
    while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        // Neighbours pushed past the edge are dropped here rather than before pushing.
        if (p.x() < 0 || p.y() < 0 || p.x() >= w || p.y() >= h)
            continue;
        bool &s = seen[qsizetype(p.y()) * w + p.x()];
        if (s || !isKey(p.x(), p.y()))
            continue;
        s = true;
        ++count;
        // Four-way neighbours only: key pixels that touch just at a corner are not joined.
        todo << p + QPoint(1, 0) << p - QPoint(1, 0) << p + QPoint(0, 1) << p - QPoint(0, 1);
    }
    // Equals KeyPixels only when no key pixel is cut off from the edge: one lone yellow pixel
    // inside the body makes this one less.
    return count;
}

QImage Organ()
{
    // The first organ skin, the reference every other organ skin's outline is compared against.
    return QImage(QStringLiteral(":/kalidon/skins/organ0.png"));
}

} // namespace

// What a shipped picture must hold beyond its size.
enum class Holds {
    organOutline, // exactly the design picture's yellow outline
    boardOutline, // the board's red outline, clear of its controls
    noBoardKey, // not one red pixel: it shows inside the design board's outline
    transparency, // a transparent ground, to sit on any skin
    mixerOutline, // the mixer's yellow outline, clear of its controls
    opaque, // a strip's picture, shown whole inside its border
    lowRed, // opaque, and a red XOR line shows on every pixel
};

using Rects = QList<QRect>;
// Both are data columns for the tests below, so they are declared as metatypes.
Q_DECLARE_METATYPE(QImage::Format)
Q_DECLARE_METATYPE(Holds)

class TestRegion : public QObject
{
    Q_OBJECT

private slots:
    void holes_data();
    void holes();
    void matchesPixelByPixelReference();
    void organPicture();
    void organLeavesWidgetZonesWhole_data();
    void organLeavesWidgetZonesWhole();
    void shippedPictures_data();
    void shippedPictures();
    void shapeWindowSetsAndClearsMask();
};

void TestRegion::holes_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<Rects>("holes");

    const auto argb = QImage::Format_ARGB32;
    QTest::newRow("no key colour: whole rectangle")
            << QStringList{".....", ".....", "....."} << argb << Rects{};
    QTest::newRow("full key row is one run")
            << QStringList{".....", "YYYYY", "....."} << argb << Rects{{0, 1, 5, 1}};
    QTest::newRow("run touching the right edge")
            << QStringList{".....", "..YYY", "....."} << argb << Rects{{2, 1, 3, 1}};
    QTest::newRow("one-pixel run")
            << QStringList{".Y...", ".....", "....."} << argb << Rects{{1, 0, 1, 1}};
    QTest::newRow("near key colour stays visible")
            << QStringList{"nnnnn", "..n..", "....."} << argb << Rects{};
    QTest::newRow("alpha is not compared")
            << QStringList{"aa...", ".....", "....a"} << argb << Rects{{0, 0, 2, 1}, {4, 2, 1, 1}};
    // Three identical rows let the region merge them into bands three pixels high.
    QTest::newRow("several runs, repeated rows") << QStringList{"Y.YY.Y", "Y.YY.Y", "Y.YY.Y",
            "......"} << argb << Rects{{0, 0, 1, 3}, {2, 0, 2, 3}, {5, 0, 1, 3}};
    // Every pixel is key, so the whole rectangle is a hole and the region is empty.
    QTest::newRow("all key colour leaves nothing")
            << QStringList{"YYY", "YYY"} << argb << Rects{{0, 0, 3, 2}};
    QTest::newRow("24-bit picture")
            << QStringList{"YY..Y", "..n..", "Y...."} << QImage::Format_RGB888
            << Rects{{0, 0, 2, 1}, {4, 0, 1, 1}, {0, 2, 1, 1}};
    QTest::newRow("premultiplied picture")
            << QStringList{"..YY.", ".....", "....."} << QImage::Format_ARGB32_Premultiplied
            << Rects{{2, 0, 2, 1}};
    // Picture gives a null image for no rows; its rect is empty, so the expected region is empty
    // too.
    QTest::newRow("null picture: empty region") << QStringList{} << argb << Rects{};
}

void TestRegion::holes()
{
    QFETCH(QStringList, rows);
    QFETCH(QImage::Format, format);
    QFETCH(Rects, holes);

    const QImage picture = Picture(rows, format);
    // The expected region starts as the whole picture and loses each listed hole.
    QRegion expected(picture.rect());
    for (const QRect &hole : holes)
        expected -= hole;

    const QRegion region = RegionFromPicture(picture, key);
    QVERIFY2(SamePixels(region, expected),
            qPrintable(QStringLiteral("%1 rects, bounds %2,%3 %4x%5")
                               .arg(region.rectCount())
                               .arg(region.boundingRect().x())
                               .arg(region.boundingRect().y())
                               .arg(region.boundingRect().width())
                               .arg(region.boundingRect().height())));
    // Equal areas back up the XOR check with a plain pixel count.
    QCOMPARE(Area(region), Area(expected));
}

void TestRegion::matchesPixelByPixelReference()
{
    // Noise with runs of repeated rows, so rows are merged into bands and split again.
    QRandomGenerator random(20240611);
    const int width = 37;
    const int height = 41;
    QImage picture(width, height, QImage::Format_RGB32);
    QRegion expected(picture.rect());
    for (int y = 0; y < height; ++y) {
        // About one row in three after the first copies the row above, so identical rows form
        // bands.
        if (y > 0 && random.bounded(3) == 0) {
            // RGB32 is four bytes per pixel, so width * 4 bytes is one whole row.
            std::memcpy(picture.scanLine(y), picture.constScanLine(y - 1), width * 4);
            for (int x = 0; x < width; ++x) {
                // The copied row's holes are found by reading its pixels back, since they were not
                // recorded when drawn.
                if (picture.pixel(x, y) == key)
                    expected -= QRect(x, y, 1, 1);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const bool hole = random.bounded(100) < 35;
            // Kept pixels have blue 1 or 2, one or two steps off the key's blue 0, so any
            // tolerance would show as extra holes.
            picture.setPixel(x, y, hole ? key : qRgb(255, 255, 1 + random.bounded(2)));
            if (hole)
                expected -= QRect(x, y, 1, 1);
        }
    }
    const QRegion region = RegionFromPicture(picture, key);
    QVERIFY(SamePixels(region, expected));
    QCOMPARE(Area(region), Area(expected));
}

void TestRegion::organPicture()
{
    const QImage organ = Organ();
    QVERIFY(!organ.isNull());
    // The organ picture's size and key count are fixed: 719 * 249 = 179031 pixels, of which 8226
    // are key.
    QCOMPARE(organ.size(), QSize(719, 249));
    // No alpha channel, so the shape comes from the key colour alone.
    QVERIFY(!organ.hasAlphaChannel());
    QCOMPARE(KeyPixels(organ), 8226);

    const QRegion region = RegionFromPicture(organ, key);
    // 179031 - 8226 = 170805: the region holds exactly the non-key pixels.
    QCOMPARE(Area(region), qint64(719) * 249 - 8226);
    // The two top rows are the start of the outline on every skin.
    QVERIFY(!region.intersects(QRect(0, 0, 719, 2)));
}

void TestRegion::organLeavesWidgetZonesWhole_data()
{
    QTest::addColumn<QRect>("zone");
    // QRect from two points includes both corners: the keys zone spans x 104 to 684, 581 pixels
    // wide.
    QTest::newRow("keys") << QRect(QPoint(104, 144), QPoint(684, 248));
    QTest::newRow("percussion pads") << QRect(QPoint(6, 144), QPoint(100, 246));
    QTest::newRow("skin selector") << QRect(QPoint(686, 100), QPoint(714, 246));
    QTest::newRow("sliders") << QRect(QPoint(10, 34), QPoint(190, 128));
    QTest::newRow("slider captions") << QRect(QPoint(10, 16), QPoint(190, 30));
    QTest::newRow("display") << QRect(QPoint(200, 20), QPoint(360, 130));
    QTest::newRow("name and buttons") << QRect(QPoint(360, 8), QPoint(540, 132));
    QTest::newRow("presets") << QRect(QPoint(545, 55), QPoint(682, 106));
}

void TestRegion::organLeavesWidgetZonesWhole()
{
    QFETCH(QRect, zone);
    const QRegion region = RegionFromPicture(Organ(), key);
    // Subtracting the region leaves nothing only when every pixel of the zone is inside the window
    // shape.
    QVERIFY((QRegion(zone) - region).isEmpty());
}

void TestRegion::shippedPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<Holds>("holds");

    const QSize organ(719, 249);
    const QSize board(283, 142);
    // All four organ skins must share organ0's outline.
    for (int skin = 0; skin < 4; ++skin) {
        const QString name = QStringLiteral("skins/organ%1.png").arg(skin);
        QTest::newRow(qPrintable(name)) << name << organ << Holds::organOutline;
    }
    QTest::newRow("skins/board0.png")
            << QStringLiteral("skins/board0.png") << board << Holds::boardOutline;
    // Skins 1 to 3 must have no red at all, since they show inside board0's outline.
    for (int skin = 1; skin < 4; ++skin) {
        const QString name = QStringLiteral("skins/board%1.png").arg(skin);
        QTest::newRow(qPrintable(name)) << name << board << Holds::noBoardKey;
    }
    QTest::newRow("skins/strip.png")
            << QStringLiteral("skins/strip.png") << QSize(18, 94) << Holds::transparency;
    QTest::newRow("icons/lock.png")
            << QStringLiteral("icons/lock.png") << QSize(32, 32) << Holds::transparency;
    QTest::newRow("icons/unlock.png")
            << QStringLiteral("icons/unlock.png") << QSize(31, 34) << Holds::transparency;
    QTest::newRow("icons/clear.png")
            << QStringLiteral("icons/clear.png") << QSize(32, 32) << Holds::transparency;

    QTest::newRow("mixer/mixer.png")
            << QStringLiteral("mixer/mixer.png") << QSize(296, 136) << Holds::mixerOutline;
    QTest::newRow("mixer/strip.png")
            << QStringLiteral("mixer/strip.png") << QSize(27, 150) << Holds::opaque;
    QTest::newRow("mixer/bender.png")
            << QStringLiteral("mixer/bender.png") << QSize(40, 160) << Holds::lowRed;
    for (const char *name : {"mixer_open", "mixer_close"}) {
        const QString path = QStringLiteral("mixer/%1.png").arg(QLatin1String(name));
        QTest::newRow(qPrintable(path)) << path << QSize(28, 22) << Holds::transparency;
    }
    for (const char *name : {"strip_cursor", "bender_cursor"}) {
        const QString path = QStringLiteral("mixer/%1.png").arg(QLatin1String(name));
        QTest::newRow(qPrintable(path)) << path << QSize(32, 32) << Holds::transparency;
    }
}

void TestRegion::shippedPictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(Holds, holds);

    // Every shipped path sits under the same resource prefix.
    const QImage picture(QStringLiteral(":/kalidon/") + path);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), size);

    switch (holds) {
    case Holds::organOutline:
        // Same key count and the same cut-out pixels as organ0, so switching skin keeps the
        // window's shape.
        QCOMPARE(KeyPixels(picture), 8226);
        QVERIFY(SamePixels(RegionFromPicture(picture, key), RegionFromPicture(Organ(), key)));
        break;
    case Holds::boardOutline: {
        // At least one red pixel, each one joined to the edge through red so none makes a pinhole,
        // and every control zone wholly inside the shape.
        const int holes = KeyPixels(picture, boardKey);
        QVERIFY(holes > 0);
        QCOMPARE(KeyPixelsReachingEdge(picture, boardKey), holes);
        const QRegion region = RegionFromPicture(picture, boardKey);

        const struct
        {
            const char *name;
            QRect zone;
        } controls[] = {{"notes text", {62, 22, 157, 66}}, {"file name", {112, 8, 57, 15}},
                {"save", {72, 92, 41, 17}}, {"web", {118, 92, 50, 17}}, {"load", {173, 92, 41, 17}},
                {"lock", {32, 24, 32, 34}}, {"clear", {224, 16, 32, 32}}};

        // Each failure names the control whose zone is cut.
        for (const auto &control : controls)
            QVERIFY2((QRegion(control.zone) - region).isEmpty(), control.name);
        break;
    }
    case Holds::noBoardKey:
        QCOMPARE(KeyPixels(picture, boardKey), 0);
        break;
    case Holds::transparency:
        QVERIFY(picture.hasAlphaChannel());
        // A fully transparent top-left pixel is taken as the sign of a transparent ground.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
        break;
    case Holds::mixerOutline: {
        QVERIFY(!picture.hasAlphaChannel());
        // Every yellow pixel is outline: one inside the body would be a pinhole.
        const int holes = KeyPixels(picture);
        QVERIFY(holes > 0);
        QCOMPARE(KeyPixelsReachingEdge(picture, key), holes);
        const QRegion region = RegionFromPicture(picture, key);

        const struct
        {
            const char *name;
            QRect zone;
        } controls[] = {{"instrument list", {56, 32, 137, 82}}, {"list title", {72, 16, 111, 13}},
                {"mute", {18, 32, 37, 17}}, {"close", {18, 98, 37, 17}},
                {"animation", {18, 56, 36, 40}}, {"key strip", {200, 24, 29, 95}},
                {"key strip title", {200, 12, 26, 13}}, {"bender", {240, 24, 41, 96}},
                {"bender title", {240, 12, 44, 13}}};

        for (const auto &control : controls)
            QVERIFY2((QRegion(control.zone) - region).isEmpty(), control.name);
        break;
    }
    case Holds::opaque:
        QVERIFY(!picture.hasAlphaChannel());
        break;
    case Holds::lowRed: {
        QVERIFY(!picture.hasAlphaChannel());
        // The marker flips the red channel; where red sits near the middle it would vanish.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int red = qRed(picture.pixel(x, y));
                // Red must be at most 79 or at least 176: red 79 gives |255 - 158| = 97 and
                // passes, red 80 gives 95 and fails, red 176 gives 97 and passes.
                QVERIFY2(qAbs(255 - 2 * red) >= 96,
                        qPrintable(QStringLiteral("red %1 at %2,%3").arg(red).arg(x).arg(y)));
            }
        }
        break;
    }
    }
}

void TestRegion::shapeWindowSetsAndClearsMask()
{
    const QImage organ = Organ();
    QWidget window;
    window.resize(organ.size());

    // ShapeWindow sets the mask to exactly the region RegionFromPicture builds from the same
    // picture and key.
    ShapeWindow(window, organ, key);
    QVERIFY(!window.mask().isEmpty());
    QCOMPARE(window.mask(), RegionFromPicture(organ, key));

    // A null picture clears the mask again.
    ShapeWindow(window, QImage(), key);
    QVERIFY(window.mask().isEmpty());
}

KALIDON_TEST_MAIN(TestRegion)
#include "test_region.moc"
