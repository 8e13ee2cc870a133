// Telling a held key's repeat from a real release, as X11 sends both alike.
#include "organ/key_repeat.h"
#include "test_main.h"

#include <QTest>

using namespace kalidon;

// Feeds scripted press, release and timeout events to ReleasePairing and checks which ups, downs
// and repeats come out, and in what order.
class TestKeyRepeat : public QObject
{
    Q_OBJECT

private slots:
    void pairing_data();
    void pairing();
};

// Events as "R<scan>@<time>" (release), "P<scan>@<time>" (press) and "wait" (no press came
// in time); what the window acts on as "up<scan>", "down<scan>" and "repeat<scan>".
void TestKeyRepeat::pairing_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("acted");
    // Each release is held back. A press of the same key at the same time turns it into repeat52,
    // and only the last release, with no press after it, becomes up52 when the wait runs out.
    QTest::newRow("repeat: same key, same time")
            << QStringList{"P52@100", "R52@760", "P52@760", "R52@800", "P52@800", "R52@990", "wait"}
            << QStringList{"down52", "repeat52", "repeat52", "up52"};
    // One millisecond apart is no repeat: the held release comes out first, then a fresh down.
    QTest::newRow("same key struck again later")
            << QStringList{"R52@500", "P52@501"} << QStringList{"up52", "down52"};
    QTest::newRow("another key at the same time")
            << QStringList{"R52@500", "P53@500"} << QStringList{"up52", "down53"};
    // The second release lets out the first (up52), and the wait lets out the second.
    QTest::newRow("two releases in a row")
            << QStringList{"R52@500", "R53@500", "wait"} << QStringList{"up52", "up53"};
    QTest::newRow("nothing held back") << QStringList{"wait", "P52@0"} << QStringList{"down52"};
}

void TestKeyRepeat::pairing()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, acted);
    // After any release the pairing is holding one back, and after any press it holds none, as the
    // checks in the loop require.
    ReleasePairing pairing;
    QStringList got;
    auto up = [&](const std::optional<ReleasePairing::Release> &r) {
        if (r)
            got << QStringLiteral("up%1").arg(r->keyCode);
    };
    for (const QString &e : events) {
        if (e == QLatin1String("wait")) {
            up(pairing.expire());
            continue;
        }
        // Splits "P52@100" into scan 52 and time 100, dropping the leading letter.
        const QStringList parts = e.mid(1).split(QLatin1Char('@'));
        const quint32 scan = parts[0].toUInt();
        const quint64 time = parts[1].toULongLong();
        if (e.startsWith(QLatin1Char('R'))) {
            up(pairing.release({scan, time, int(scan)}));
            QVERIFY(pairing.holding());
        } else {
            const auto press = pairing.press(scan, time);
            // A release let out by this press is recorded before the press itself, so up52 comes
            // ahead of down53.
            up(press.releaseFirst);
            got << (press.repeat ? QStringLiteral("repeat%1") : QStringLiteral("down%1")).arg(scan);
            QVERIFY(!pairing.holding());
        }
    }
    QCOMPARE(got, acted);
}

KALIDON_TEST_APPLESS_MAIN(TestKeyRepeat)
#include "test_key_repeat.moc"
