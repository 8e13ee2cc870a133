// Held keys on a real X server: Xvfb with its standard auto-repeat, keys held through XTest.
// Runs on the xcb platform whatever QT_QPA_PLATFORM says, since the fault lives in how X11
// sends a held key.
#include "midi/recording_ports.h"
#include "organ/organ_window.h"
#include "test_main.h"
#include "xvfb_test_server.h"

#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>

#include <X11/XKBlib.h>
#include <X11/keysym.h>
// Qt's event types of the same names are meant below.
#undef KeyPress
#undef KeyRelease

#include <cstdlib>
#include <string>

using namespace kalidon;
using midi::RecordingMidiPorts;

namespace {

// Counts the key events X delivers to the application, before the organ sees them.
class KeyCounter : public QObject
{
public:
    int presses = 0;
    int releases = 0;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched->isWidgetType())
            ++presses;
        else if (event->type() == QEvent::KeyRelease && watched->isWidgetType())
            ++releases;
        return false;
    }
};

} // namespace

class TestHeldKeysX11 : public QObject
{
    Q_OBJECT

public:
    explicit TestHeldKeysX11(Display *x) : x_(x) { }

private slots:
    void heldKey_data();
    void heldKey();

private:
    Display *x_;
};

void TestHeldKeysX11::heldKey_data()
{
    QTest::addColumn<int>("keysym");
    QTest::addColumn<QString>("noteOn");
    QTest::addColumn<QString>("noteOff");
    QTest::addColumn<bool>("strikesAtEveryRepeat");
    QTest::newRow("Z sounds once") << int(XK_z) << "90 2C 64"
                                   << "80 2C 00" << false;
    QTest::newRow("F5 strikes at every repeat") << int(XK_F5) << "99 2D 64"
                                                << "89 2D 00" << true;
}

void TestHeldKeysX11::heldKey()
{
    QFETCH(int, keysym);
    QFETCH(QString, noteOn);
    QFETCH(QString, noteOff);
    QFETCH(bool, strikesAtEveryRepeat);

    QTemporaryDir program;
    ManualClock clock;
    RecordingMidiPorts ports(&clock);
    midi::MidiOutput out(ports);
    OrganController controller(out, clock, Folders{program.path(), {}});
    OrganWindow w(controller);
    w.move(100, 100);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Recording, as a player does: each fresh note is also written out.
    w.onRecordClicked();
    ports.clear();
    KeyCounter keys;
    qApp->installEventFilter(&keys);

    const KeyCode code = XKeysymToKeycode(x_, static_cast<KeySym>(keysym));
    QVERIFY(code != 0);
    XTestFakeKeyEvent(x_, code, True, CurrentTime);
    XFlush(x_);
    // Held until the server has repeated it several times, however long that takes here.
    QTRY_VERIFY_WITH_TIMEOUT(keys.presses >= 25, 60000);
    const int releasesWhileHeld = keys.releases;
    XTestFakeKeyEvent(x_, code, False, CurrentTime);
    XFlush(x_);
    QTRY_VERIFY_WITH_TIMEOUT(keys.releases > releasesWhileHeld, 60000);
    // Whatever the release set going has finished: the key is up and its note-offs are out.
    const int offsDue = strikesAtEveryRepeat ? keys.presses : 1;
    QTRY_VERIFY_WITH_TIMEOUT(
            !w.organ().isPressed(24) && ports.bytes().count(noteOff) >= offsDue, 60000);
    qApp->removeEventFilter(&keys);

    const QStringList sent = ports.bytes();
    const int ons = int(sent.count(noteOn));
    const int offs = int(sent.count(noteOff));
    if (strikesAtEveryRepeat) {
        QCOMPARE(ons, keys.presses);
        QCOMPARE(offs, keys.presses);
    } else {
        QCOMPARE(ons, 1);
        QCOMPARE(offs, 1);
    }
    QCOMPARE(sent.size(), 4 * ons); // bank and program before each note-on, then its note-off
    QVERIFY(!w.organ().isPressed(24));
}

KALIDON_TEST_FUNCTION
{
    return testing::runOnOwnXServer<TestHeldKeysX11>(argc, argv, "held keys are");
}

#include "test_held_keys_x11.moc"
