#include "bench.h"
#include "shell/region.h"

#include <QElapsedTimer>
#include <QImage>

namespace kalidon::bench {

namespace {

// The window is reshaped on every skin change, so cutting the organ outline must stay cheap.
std::vector<Figure> RegionOrgan()
{
    const QImage organ(QStringLiteral(":/kalidon/skins/organ0.png"));
    if (organ.isNull())
        return {};
    const QRgb key = qRgb(255, 255, 0);
    std::vector<double> ms;
    // Used after the loop so the work cannot be optimised away.
    qint64 rects = 0;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QRegion region = RegionFromPicture(organ, key);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        rects += region.rectCount();
    }
    if (rects == 0)
        return {};
    return {{QStringLiteral("region_organ_ms"), percentile(ms, 50), QStringLiteral("ms")}};
}

const Registration registration({QStringLiteral("region_organ_ms")}, RegionOrgan);

} // namespace

} // namespace kalidon::bench
