#pragma once

// The worst freeze of the user-interface thread while something runs on or off it, for the
// ui_stall_* figures.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace kalidon::bench {

// A 1 ms timer ticks on this thread while `start` runs and until `done` answers true; the
// longest time between two ticks (from the start to the first, from the last to the end) is
// how long the thread could not answer the user. onTick runs at every tick: what the user
// does meanwhile (a key played, say). Answers milliseconds, or -1 when `done` did not come
// within timeoutMs.
inline double worstUiStallMs(const std::function<void()> &start,
        const std::function<bool()> &done,
        const std::function<void()> &onTick = {},
        int timeoutMs = 60000)
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 worst = 0;
    const auto tick = [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, now - last);
        last = now;
    };
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        tick();
        if (onTick)
            onTick();
    });
    clock.start();
    ticker.start();
    start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return -1;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    tick();
    return static_cast<double>(worst) / 1e6;
}

} // namespace kalidon::bench
