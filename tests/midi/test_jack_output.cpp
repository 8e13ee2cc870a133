// The organ played through a JACK MIDI port: a JACK server and a recording JACK client of
// the test's own receive exactly the bytes the organ sends.

#include "common/clock.h"
#include "jack_test_server.h"
#include "midi/builtin_synth.h"
#include "midi/midi_inputs.h"
#include "midi/midi_output.h"
#include "midi/system_ports.h"
#include "organ/organ.h"
#include "shell/problem_text.h"
#include "synth/sound_probe.h"
#include "test_main.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <jack/jack.h>
#include <jack/midiport.h>
#include <mutex>
#include <vector>

using namespace kalidon;
using namespace kalidon::midi;

namespace {

using Bytes = std::vector<unsigned char>;

// A JACK client with one MIDI input that keeps every event that arrives.
class Sink
{
public:
    bool open(const char *name)
    {
        client_ = jack_client_open(name, JackNoStartServer, nullptr);
        if (!client_)
            return false;
        serverGone_ = false;
        jack_on_info_shutdown(
                client_,
                +[](jack_status_t, const char *, void *self) {
                    static_cast<Sink *>(self)->serverGone_ = true;
                },
                this);
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &Sink::process, this);
        return port_ && jack_activate(client_) == 0;
    }

    ~Sink() { close(); }

    void close()
    {
        // libjack crashes closing a client whose server has gone.
        if (client_ && !serverGone_)
            jack_client_close(client_);
        client_ = nullptr;
    }

    QString portName() const { return QString::fromUtf8(jack_port_name(port_)); }

    std::vector<Bytes> events() const
    {
        std::lock_guard lock(mutex_);
        return events_;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        events_.clear();
    }

private:
    static int process(jack_nframes_t frames, void *self)
    {
        auto *sink = static_cast<Sink *>(self);
        void *buffer = jack_port_get_buffer(sink->port_, frames);
        const jack_nframes_t count = jack_midi_get_event_count(buffer);
        std::lock_guard lock(sink->mutex_);
        for (jack_nframes_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0)
                sink->events_.emplace_back(event.buffer, event.buffer + event.size);
        }
        return 0;
    }

    jack_client_t *client_ = nullptr;
    jack_port_t *port_ = nullptr;
    std::atomic<bool> serverGone_ = false;
    mutable std::mutex mutex_;
    std::vector<Bytes> events_;
};

QString hex(const std::vector<Bytes> &events)
{
    QStringList all;
    for (const Bytes &e : events) {
        QStringList bytes;
        for (unsigned char b : e)
            bytes << QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        all << bytes.join(QLatin1Char(' '));
    }
    return all.join(QStringLiteral(", "));
}

int deviceNamed(MidiPorts &ports, const QString &name)
{
    const int count = ports.deviceCount();
    for (int id = 0; id < count; ++id) {
        if (ports.deviceName(id) == name)
            return id;
    }
    return -1;
}

QStringList jackEntries(MidiPorts &ports)
{
    QStringList names;
    const int count = ports.deviceCount();
    for (int id = 0; id < count; ++id) {
        const QString name = ports.deviceName(id).value_or(QString());
        if (name.startsWith(QStringLiteral("JACK: ")))
            names << name;
    }
    return names;
}

} // namespace

class TestJackOutput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void listsOtherClientsInputsOnly();
    void onlyClientsWithPortsInUseJoinTheCycle();
    void organMessagesArriveAsTheirBytes();
    void portGoneBetweenListAndOpen();
    void serverKilledWhilePlaying_data();
    void serverKilledWhilePlaying();
    void serverGoneWhileOpen();

private:
    testing::JackTestServer server_;
    Sink sink_;
};

void TestJackOutput::initTestCase()
{
    // A server of this test's own, so parallel runs and a user's server stay apart.
    const QString problem = server_.start(QStringLiteral("output"), 256, true);
    if (!problem.isEmpty())
        QSKIP(qPrintable(problem + QStringLiteral("; no JACK server to play to")));
    QVERIFY(sink_.open("sink"));
}

void TestJackOutput::cleanupTestCase()
{
    sink_.close();
    server_.stop();
}

void TestJackOutput::init()
{
    sink_.clear();
}

void TestJackOutput::listsOtherClientsInputsOnly()
{
    SystemMidiPorts ports(nullptr);
    const QString shown = QStringLiteral("JACK: ") + sink_.portName();
    const int id = deviceNamed(ports, shown);
    QVERIFY2(id >= 0, qPrintable(jackEntries(ports).join(QStringLiteral(" | "))));
    // With an output of ours open, the list still holds only what others offer.
    const MidiHandle handle = ports.open(id);
    QVERIFY2(handle != 0, qPrintable(problemText(ports.lastOpenProblem())));
    QCOMPARE(jackEntries(ports), QStringList{shown});
    QVERIFY(ports.close(handle));
}

// Listing ports and hearing the server go need no process callback: a client that joins the
// server's cycle costs CPU every period, and the server waits for it (XRuns for everyone).
void TestJackOutput::onlyClientsWithPortsInUseJoinTheCycle()
{
    const auto count = [this](const char *what, const QString &client) {
        return server_.log().count(QRegularExpression(
                QStringLiteral("%1 ref = \\d+ name = %2\\n").arg(QLatin1String(what), client)));
    };
    const int joined = count("ClientActivate", QStringLiteral("Kalidon"));
    const int left = count("ClientDeactivate", QStringLiteral("Kalidon"));
    SystemMidiPorts ports(nullptr);
    MidiInputs inputs;
    const QString port = QStringLiteral("JACK: ") + sink_.portName();
    const int id = deviceNamed(ports, port);
    QVERIFY(id >= 0);
    inputs.list(); // its watcher connects
    const MidiHandle handle = ports.open(id);
    QVERIFY(handle != 0);
    QTRY_COMPARE(count("ClientActivate", QStringLiteral("Kalidon")), joined + 1);
    QVERIFY(ports.close(handle));
    QTRY_COMPARE(count("ClientDeactivate", QStringLiteral("Kalidon")), left + 1);
    // The watchers that listed the ports never joined.
    QVERIFY(server_.log().contains(QStringLiteral("name = Kalidon-ports")));
    QVERIFY(server_.log().contains(QStringLiteral("name = Kalidon-inputs")));
    QCOMPARE(count("ClientActivate", QStringLiteral("Kalidon-ports")), 0);
    QCOMPARE(count("ClientActivate", QStringLiteral("Kalidon-inputs")), 0);
}

void TestJackOutput::organMessagesArriveAsTheirBytes()
{
    SystemMidiPorts ports(nullptr);
    MidiOutput out(ports);
    SteadyClock clock;
    Organ organ(out, clock);
    const int id = deviceNamed(ports, QStringLiteral("JACK: ") + sink_.portName());
    QVERIFY(id >= 0);
    QVERIFY(out.switchTo(id));

    organ.pressKey(24);
    organ.releaseKey(24);
    // A preset click re-opens the chosen port, so the new program still arrives there.
    organ.selectPreset(3);
    organ.pressKey(24);
    organ.releaseKey(24);
    organ.cmd().allOff();

    const int note = organ.bass() + 24;
    std::vector<Bytes> expected{{0xB0, 0, 0}, {0xC0, 0}, {0x90, uchar(note), 100},
            {0x80, uchar(note), 0}, {0xB0, 0, 0}, {0xC0, 38}, {0x90, uchar(note), 100},
            {0x80, uchar(note), 0}};
    for (unsigned char channel = 0; channel < 16; ++channel) {
        expected.push_back({uchar(0xB0 + channel), 120, 0});
        expected.push_back({uchar(0xB0 + channel), 123, 0});
    }
    testing::waitUntil([&] {
        return sink_.events().size() >= expected.size();
    });
    QCOMPARE(hex(sink_.events()), hex(expected));
}

void TestJackOutput::portGoneBetweenListAndOpen()
{
    Sink one, two;
    QVERIFY(one.open("one"));
    QVERIFY(two.open("two"));
    // One list with a port open (a preset click re-opens it), one that only listed it.
    SystemMidiPorts playing(nullptr);
    SystemMidiPorts listing(nullptr);
    const int idOne = deviceNamed(listing, QStringLiteral("JACK: ") + one.portName());
    const int idTwo = deviceNamed(listing, QStringLiteral("JACK: ") + two.portName());
    QVERIFY(idOne >= 0 && idTwo >= 0);
    // The earlier-listed port goes, so the later one's place in the system's count moves.
    Sink &going = idOne < idTwo ? one : two;
    Sink &staying = idOne < idTwo ? two : one;
    const int goneId = std::min(idOne, idTwo);
    const int stayId = std::max(idOne, idTwo);
    const QString goneName = QStringLiteral("JACK: ") + going.portName();
    QCOMPARE(deviceNamed(playing, goneName), goneId);
    const MidiHandle handle = playing.open(goneId);
    QVERIFY(handle != 0);
    going.close();

    // The number still names what was listed, and opening it says the port went.
    for (SystemMidiPorts *ports : {&playing, &listing}) {
        QCOMPARE(ports->deviceName(goneId), std::optional(goneName));
        QCOMPARE(ports->open(goneId), MidiHandle(0));
        QCOMPARE(problemText(ports->lastOpenProblem()),
                QStringLiteral("היציאה כבר אינה קיימת במערכת"));
    }
    QVERIFY(playing.close(handle));

    // The port listed after it still opens by its old number, and plays there.
    const MidiHandle kept = listing.open(stayId);
    QVERIFY(kept != 0);
    QVERIFY(listing.sendShort(kept, packShort(0x90, 60, 100)));
    QVERIFY(testing::waitUntil([&] {
        return !staying.events().empty();
    }));
    QCOMPARE(hex(staying.events()), QStringLiteral("90 3C 64"));
    QVERIFY(listing.close(kept));
    QCOMPARE(deviceNamed(listing, goneName), -1);

    // A number past the list is refused the same way, not opened elsewhere.
    QCOMPARE(listing.open(listing.deviceCount() + 3), MidiHandle(0));
    QVERIFY(!problemText(listing.lastOpenProblem()).isEmpty());
}

void TestJackOutput::serverKilledWhilePlaying_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("killed") << SIGKILL;
    QTest::newRow("stopped") << SIGTERM;
}

// The server goes while a key is held on its port: the organ plays on through the built-in
// synthesizer and says so once; nothing calls into the dead server (libjack crashes then);
// once the server is back, the next preset click plays through the chosen port again.
void TestJackOutput::serverKilledWhilePlaying()
{
    QFETCH(int, signal);
    auto synth = offline();
    SystemMidiPorts ports(synth.get());
    MidiOutput out(ports);
    QStringList told;
    out.onOutputLost = [&](const QString &device, const Problem &why) {
        told << device + QLatin1Char('|') + problemText(why);
    };
    out.onSwitchFailed = [&](const QString &device, const Problem &why) {
        told << device + QLatin1Char('|') + problemText(why);
    };
    SteadyClock clock;
    Organ organ(out, clock);
    const QString port = QStringLiteral("JACK: ") + sink_.portName();
    // The server may have just been started again by the row before.
    QTRY_VERIFY2_WITH_TIMEOUT(out.switchTo(deviceNamed(ports, port)),
            qPrintable(problemText(ports.lastOpenProblem())), 5000);
    // A second list that only looked, as the options window's does.
    SystemMidiPorts listing(nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(deviceNamed(listing, port) >= 0, 5000);
    organ.pressKey(24);
    QVERIFY(testing::waitUntil([&] {
        return !sink_.events().empty();
    }));

    server_.kill(signal);
    QTRY_COMPARE_WITH_TIMEOUT(told.size(), 1, 5000);
    QCOMPARE(told.front(), port + QStringLiteral("|שרת JACK נסגר"));
    QCOMPARE(out.currentName(), QStringLiteral("סינתיסייזר מובנה"));
    QCOMPARE(out.chosenName(), std::optional(port));

    // The held key lets go, keys and preset clicks play on, lists are made: nothing crashes,
    // and the loss is not told again.
    organ.releaseKey(24);
    organ.pressKey(26);
    organ.releaseKey(26);
    organ.selectPreset(3);
    QCOMPARE(out.currentName(), QStringLiteral("סינתיסייזר מובנה"));
    // Each list's watcher hears the server go in its own time; until then it may still
    // read the last graph the server left.
    QTRY_VERIFY_WITH_TIMEOUT(jackEntries(ports).isEmpty(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(jackEntries(listing).isEmpty(), 5000);
    organ.cmd().allOff();
    QTest::qWait(100); // not told again: a moment in which it could be
    QCOMPARE(told.size(), 1);

    // Back again, with its client: the choice is found at the next preset click.
    QVERIFY(server_.restart().isEmpty());
    sink_.close();
    QVERIFY(sink_.open("sink"));
    sink_.clear();
    QTRY_VERIFY_WITH_TIMEOUT((organ.selectPreset(4), out.currentName() == port), 5000);
    organ.pressKey(24);
    organ.releaseKey(24);
    QVERIFY(testing::waitUntil([&] {
        return sink_.events().size() >= 4;
    }));
    const std::vector<Bytes> events = sink_.events();
    const int note = organ.bass() + 24;
    QCOMPARE(hex(std::vector<Bytes>(events.end() - 2, events.end())),
            hex({{0x90, uchar(note), 100}, {0x80, uchar(note), 0}}));
    QCOMPARE(told.size(), 1);
}

// Last: it stops the server.
void TestJackOutput::serverGoneWhileOpen()
{
    SystemMidiPorts ports(nullptr);
    // The server may have just been started again by the test before.
    int id = -1;
    QTRY_VERIFY_WITH_TIMEOUT(
            (id = deviceNamed(ports, QStringLiteral("JACK: ") + sink_.portName())) >= 0, 5000);
    const MidiHandle handle = ports.open(id);
    QVERIFY2(handle != 0, qPrintable(problemText(ports.lastOpenProblem())));
    QVERIFY(ports.sendShort(handle, packShort(0x90, 60, 100)));

    sink_.close();
    server_.stop();

    // Sends fail quietly once the server is known gone, and keep failing without blocking
    // (more than the output's queue holds).
    QVERIFY(testing::waitUntil([&] {
        return !ports.sendShort(handle, packShort(0xB0, 7, 100));
    }));
    for (int i = 0; i < 5000; ++i)
        QVERIFY(!ports.sendShort(handle, packShort(0x90, 60, 100)));
    // Opening what was listed says why; a new list has no JACK ports left.
    QCOMPARE(ports.open(id), MidiHandle(0));
    QCOMPARE(problemText(ports.lastOpenProblem()), QStringLiteral("שרת JACK אינו פועל"));
    QTRY_VERIFY_WITH_TIMEOUT(jackEntries(ports).isEmpty(), 5000);
    QVERIFY(ports.close(handle));
}

KALIDON_TEST_GUILESS_MAIN(TestJackOutput)
#include "test_jack_output.moc"
