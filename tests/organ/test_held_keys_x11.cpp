// Held keys on a real X server: Xvfb with its standard auto-repeat, keys held through XTest.
// Runs on the xcb platform whatever QT_QPA_PLATFORM says, since the fault lives in how X11
// sends a held key.
#include "midi/recording_ports.h"
#include "organ/organ_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Qt's event types of the same names are meant below.
#undef KeyPress
#undef KeyRelease

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalidon;
using midi::RecordingMidiPorts;

namespace {

constexpr int skipped = 77;

// An Xvfb of our own on a display it picks itself.
class Xvfb
{
public:
    Xvfb()
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            // The server goes with the test, even when the test dies.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                    "-nolisten", "tcp", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients; a slow machine gets time.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 60000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }

    ~Xvfb()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    const std::string &display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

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
    midi::MIDI_OUT out(ports);
    OrganWindow w(out, clock, Folders{program.path(), {}});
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
    // Whatever the release set going has finished.
    QTest::qWait(300);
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

int main(int argc, char **argv)
{
    Xvfb server;
    if (server.display().empty()) {
        std::fprintf(stderr, "SKIP: Xvfb could not start, so held keys are not tried on X11\n");
        return skipped;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Display *x = XOpenDisplay(server.display().c_str());
    if (!x) {
        std::fprintf(stderr, "SKIP: cannot connect to Xvfb on %s\n", server.display().c_str());
        return skipped;
    }
    int event, error, major = 1, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "SKIP: this Xvfb has no XTest\n");
        XCloseDisplay(x);
        return skipped;
    }
    int result = 1;
    {
        QApplication app(argc, argv);
        TestHeldKeysX11 test(x);
        result = QTest::qExec(&test, argc, argv);
    }
    XCloseDisplay(x);
    return result;
}

#include "test_held_keys_x11.moc"
