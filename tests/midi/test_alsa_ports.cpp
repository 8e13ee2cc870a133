// System ports on the ALSA sequencer: listed under their own names, opened by the name that
// was listed, refused with a reason once gone. Needs /dev/snd/seq.

#include "midi/system_ports.h"
#include "shell/problem_text.h"
#include "test_main.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <memory>
#include <rtmidi/RtMidi.h>
#include <vector>

using namespace kalidon::midi;

class TestAlsaPorts : public QObject
{
    Q_OBJECT

private slots:

    void initTestCase()
    {
        // Without the sequencer device every case is skipped rather than failed.
        if (!QFileInfo::exists(QStringLiteral("/dev/snd/seq")))
            QSKIP("no ALSA sequencer here (/dev/snd/seq is missing)");
        silenceAlsaDiagnostics();
    }

    void listedPortOpensByNameUntilItGoes()
    {
        // A virtual ALSA input is made before the ports are listed, so the list already holds it.
        auto sink = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "kalidon-test-sink");
        sink->openVirtualPort("in");
        SystemMidiPorts ports(nullptr);
        int id = -1;
        const int count = ports.deviceCount();
        for (int i = 0; i < count; ++i) {
            const QString name = ports.deviceName(i).value_or(QString());
            // RtMidi's own form, "client:port client-number:port-number", unprefixed.
            if (name.startsWith(QStringLiteral("kalidon-test-sink:in ")))
                id = i;
        }
        QVERIFY(id >= 0);

        const MidiHandle handle = ports.open(id);
        QVERIFY(handle != 0);
        // Note-on, key 60, velocity 100; the sink is polled every 5 ms for up to 5 s until it
        // arrives.
        QVERIFY(ports.sendShort(handle, packShort(0x90, 60, 100)));
        std::vector<unsigned char> got;
        QDeadlineTimer deadline(5000);
        while (got.empty() && !deadline.hasExpired()) {
            sink->getMessage(&got);
            QThread::msleep(5);
        }
        QCOMPARE(got, (std::vector<unsigned char>{0x90, 60, 100}));
        QVERIFY(ports.close(handle));

        // The name is read while the port exists; once the sink is gone, the same number must
        // still name it and opening it must fail rather than open whatever now takes that place.
        const QString shown = *ports.deviceName(id);
        sink.reset();
        QCOMPARE(ports.deviceName(id), std::optional(shown));
        QCOMPARE(ports.open(id), MidiHandle(0));
        QCOMPARE(problemText(ports.lastOpenProblem()),
                QStringLiteral("היציאה כבר אינה קיימת במערכת"));
    }
};

KALIDON_TEST_GUILESS_MAIN(TestAlsaPorts)
#include "test_alsa_ports.moc"
