/*
 * Times loading the mixer's animated picture into a frame animation on a bare widget, and reports
 * the median of 51 loads as anigif_load_ms. No figure comes out if the picture is not in the data
 * folder, or if the animation ends with fewer than two elements or a stopped timer.
 */
#include "bench.h"
#include "common/folders.h"
#include "mixer/frame_animation.h"

#include <QElapsedTimer>
#include <QWidget>

#include <cstdio>

namespace kalidon::bench {

namespace {

// Loading the mixer's animation is part of opening the mixer.
std::vector<Figure> animationLoad()
{
    const QString gif = Folders{QString(), Folders::locateData()}.find(QStringLiteral("anixw.gif"));
    if (gif.isEmpty()) {
        std::fprintf(stderr, "anigif_load_ms: anixw.gif not found\n");
        return {};
    }
    QWidget window;
    window.resize(296, 133);
    FrameAnimation animation(&window, QPoint(19, 56));
    std::vector<double> ms;
    // After sorting, percentile(ms, 50) takes index 0.5 * 50 + 0.5 = 25.5, cut to 25, which is the
    // middle of the 51 runs.
    for (int run = 0; run < 51; ++run) {
        QElapsedTimer timer;
        timer.start();
        animation.load(gif);
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    if (animation.elementCount() < 2 || !animation.timer().isActive()) {
        std::fprintf(stderr, "anigif_load_ms: %s did not load\n", qPrintable(gif));
        return {};
    }
    return {{QStringLiteral("anigif_load_ms"), percentile(ms, 50), QStringLiteral("ms")}};
}

const Registration animationRegistration({QStringLiteral("anigif_load_ms")}, animationLoad);

} // namespace
} // namespace kalidon::bench
