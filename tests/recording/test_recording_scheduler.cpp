// The real scheduler on the event loop: order, never early, cancelling, and a task that
// reschedules itself for "now" still lets the window's events through.
#include "recording/timer_scheduler.h"
#include "test_main.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

using namespace kalidon;

class TestRecordingScheduler : public QObject
{
    Q_OBJECT

private slots:

    void runsInOrderAndNeverEarly_data() { waysOfWaiting(); }

    void runsInOrderAndNeverEarly();

    void aTaskDueNowYieldsToTheEventLoop_data() { waysOfWaiting(); }

    void aTaskDueNowYieldsToTheEventLoop();

private:
    static void waysOfWaiting()
    {
        QTest::addColumn<TimerScheduler::Waiting>("waiting");
        QTest::newRow("best") << TimerScheduler::Waiting::Best;
        // Where there is no timerfd.
        QTest::newRow("qt timer") << TimerScheduler::Waiting::QtTimer;
    }
};

void TestRecordingScheduler::runsInOrderAndNeverEarly()
{
    QFETCH(TimerScheduler::Waiting, waiting);
    SteadyClock clock;
    TimerScheduler scheduler(clock, nullptr, waiting);
    QEventLoop loop;
    QList<int> ran;
    bool early = false;
    const std::int64_t start = clock.nowMs();
    auto at = [&](int offset, bool last = false) {
        return scheduler.callAt(start + offset, [&, offset, last] {
            early = early || clock.nowMs() < start + offset;
            ran << offset;
            if (last)
                loop.quit();
        });
    };
    at(30, true);
    at(10);
    const Scheduler::Ticket cancelled = at(15);
    at(20);
    at(-5); // already past: runs first
    scheduler.cancel(cancelled);
    scheduler.cancel(9999);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit); // a hung scheduler fails, not hangs
    loop.exec();
    QCOMPARE(ran, (QList<int>{-5, 10, 20, 30}));
    QVERIFY(!early);
}

void TestRecordingScheduler::aTaskDueNowYieldsToTheEventLoop()
{
    QFETCH(TimerScheduler::Waiting, waiting);
    SteadyClock clock;
    TimerScheduler scheduler(clock, nullptr, waiting);
    QEventLoop loop;
    int chain = 0;
    int chainWhenPostedRan = -1;
    // Due in the past every time, as a player reading through junk asks.
    const std::int64_t past = clock.nowMs() - 1;
    std::function<void()> again = [&] {
        if (++chain == 1) // a click arriving while a long run of junk is read through
            QTimer::singleShot(0, [&] {
                chainWhenPostedRan = chain;
            });
        if (chain == 200)
            loop.quit();
        else
            scheduler.callAt(past, again);
    };
    scheduler.callAt(past, again);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    loop.exec();
    QCOMPARE(chain, 200);
    QVERIFY(chainWhenPostedRan >= 0 && chainWhenPostedRan < 200);
}

KALIDON_TEST_MAIN(TestRecordingScheduler)
#include "test_recording_scheduler.moc"
