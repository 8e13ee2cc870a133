#include "bench.h"
#include "shell/region.h"

#include <QElapsedTimer>
#include <QImage>

namespace kalidon::bench {

namespace {

// A window cuts its outline while it loads, and the notes board loads every time it is
// opened, so both cuts must stay cheap.
std::vector<Figure> RegionMedian(const QString &figure, const QString &picturePath, QRgb key)
{
    const QImage picture(picturePath);
    if (picture.isNull())
        return {};
    std::vector<double> ms;
    // Used after the loop so the work cannot be optimised away.
    qint64 rects = 0;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QRegion region = RegionFromPicture(picture, key);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        rects += region.rectCount();
    }
    if (rects == 0)
        return {};
    return {{figure, percentile(ms, 50), QStringLiteral("ms")}};
}

std::vector<Figure> RegionOrgan()
{
    return RegionMedian(QStringLiteral("region_organ_ms"),
            QStringLiteral(":/kalidon/skins/organ0.png"), qRgb(255, 255, 0));
}

std::vector<Figure> RegionBoard()
{
    return RegionMedian(QStringLiteral("region_board_ms"),
            QStringLiteral(":/kalidon/skins/board0.png"), qRgb(255, 0, 0));
}

const Registration organ({QStringLiteral("region_organ_ms")}, RegionOrgan);
const Registration board({QStringLiteral("region_board_ms")}, RegionBoard);

} // namespace

} // namespace kalidon::bench
