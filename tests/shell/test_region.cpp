#include "shell/region.h"

#include <QRandomGenerator>
#include <QWidget>
#include <QtTest>

#include <cstring>

using namespace kalidon;

namespace {

constexpr QRgb key = qRgb(255, 255, 0);

// '.' plain, 'Y' key colour, 'n' one step off the key, 'a' key colour fully transparent.
QImage Picture(const QStringList &rows, QImage::Format format)
{
    if (rows.isEmpty())
        return {};
    QImage image(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()),
            QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            switch (rows[y][x].toLatin1()) {
            case 'Y':
                image.setPixel(x, y, key);
                break;
            case 'n':
                image.setPixel(x, y, qRgb(255, 254, 0));
                break;
            case 'a':
                image.setPixel(x, y, qRgba(255, 255, 0, 0));
                break;
            default:
                image.setPixel(x, y, qRgb(40, 90, 200));
            }
        }
    }
    return image.convertToFormat(format);
}

// Same point set, whatever rectangles each side is made of.
bool SamePixels(const QRegion &a, const QRegion &b)
{
    return a.xored(b).isEmpty();
}

qint64 Area(const QRegion &region)
{
    qint64 area = 0;
    for (const QRect &r : region)
        area += qint64(r.width()) * r.height();
    return area;
}

int KeyPixels(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            count += (line[x] & 0xffffff) == (key & 0xffffff) ? 1 : 0;
    }
    return count;
}

QImage Organ()
{
    return QImage(QStringLiteral(":/kalidon/skins/organ0.png"));
}

} // namespace

using Rects = QList<QRect>;
Q_DECLARE_METATYPE(QImage::Format)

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
    QTest::newRow("several runs, repeated rows") << QStringList{"Y.YY.Y", "Y.YY.Y", "Y.YY.Y",
            "......"} << argb << Rects{{0, 0, 1, 3}, {2, 0, 2, 3}, {5, 0, 1, 3}};
    QTest::newRow("all key colour leaves nothing")
            << QStringList{"YYY", "YYY"} << argb << Rects{{0, 0, 3, 2}};
    QTest::newRow("24-bit picture")
            << QStringList{"YY..Y", "..n..", "Y...."} << QImage::Format_RGB888
            << Rects{{0, 0, 2, 1}, {4, 0, 1, 1}, {0, 2, 1, 1}};
    QTest::newRow("premultiplied picture")
            << QStringList{"..YY.", ".....", "....."} << QImage::Format_ARGB32_Premultiplied
            << Rects{{2, 0, 2, 1}};
    QTest::newRow("null picture: empty region") << QStringList{} << argb << Rects{};
}

void TestRegion::holes()
{
    QFETCH(QStringList, rows);
    QFETCH(QImage::Format, format);
    QFETCH(Rects, holes);

    const QImage picture = Picture(rows, format);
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
        if (y > 0 && random.bounded(3) == 0) {
            std::memcpy(picture.scanLine(y), picture.constScanLine(y - 1), width * 4);
            for (int x = 0; x < width; ++x) {
                if (picture.pixel(x, y) == key)
                    expected -= QRect(x, y, 1, 1);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const bool hole = random.bounded(100) < 35;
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
    QCOMPARE(organ.size(), QSize(719, 249));
    QVERIFY(!organ.hasAlphaChannel());
    QCOMPARE(KeyPixels(organ), 8226);

    const QRegion region = RegionFromPicture(organ, key);
    QCOMPARE(Area(region), qint64(719) * 249 - 8226);
    // The two top rows are the start of the outline on every skin.
    QVERIFY(!region.intersects(QRect(0, 0, 719, 2)));
}

void TestRegion::organLeavesWidgetZonesWhole_data()
{
    QTest::addColumn<QRect>("zone");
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
    QVERIFY((QRegion(zone) - region).isEmpty());
}

void TestRegion::shapeWindowSetsAndClearsMask()
{
    const QImage organ = Organ();
    QWidget window;
    window.resize(organ.size());

    ShapeWindow(window, organ, key);
    QVERIFY(!window.mask().isEmpty());
    QCOMPARE(window.mask(), RegionFromPicture(organ, key));

    ShapeWindow(window, QImage(), key);
    QVERIFY(window.mask().isEmpty());
}

QTEST_MAIN(TestRegion)
#include "test_region.moc"
