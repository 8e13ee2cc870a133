// The notification icon on a real X server of the test's own: first with no notification
// area (the organ goes to the task bar), then with trayer holding one (the organ goes into
// the icon and comes back from a click on it). Runs on the xcb platform whatever
// QT_QPA_PLATFORM says, since a notification area only exists there.
#include "test_main.h"
#include "tray_rig.h"
#include "xvfb_test_server.h"

#include <QTest>

#include <X11/keysym.h>
#include <cstdlib>
#include <string>

using namespace kalidon;

namespace {

// Qt's own widget for the icon, which the notification area embeds; found by its class, as
// Qt offers no other way to it.
QWidget *iconWidget()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QByteArray(w->metaObject()->className()) == "QSystemTrayIconSys")
            return w;
    }
    return nullptr;
}

} // namespace

class TestTrayX11 : public QObject
{
    Q_OBJECT

public:
    explicit TestTrayX11(Display *x) : x_(x) { }

    ~TestTrayX11() override { testing::stopChild(trayer_); }

private slots:
    void noNotificationAreaGoesToTheTaskBar();
    void iconClickBringsTheOrganBack();
    void iconMenu();
    void exitLeavesNoIcon();

private:
    bool startTrayer();
    bool trayOwned() const;
    bool iconOnScreen() const;
    void clickIcon(unsigned button);

    Display *x_;
    pid_t trayer_ = -1;
};

bool TestTrayX11::trayOwned() const
{
    const Atom selection = XInternAtom(x_, "_NET_SYSTEM_TRAY_S0", False);
    return XGetSelectionOwner(x_, selection) != None;
}

bool TestTrayX11::startTrayer()
{
    if (trayer_ > 0)
        return trayOwned();
    trayer_ = testing::startChild([] {
        execlp("trayer", "trayer", "--edge", "bottom", "--align", "right", "--height", "32",
                "--widthtype", "pixel", "--width", "200", static_cast<char *>(nullptr));
    });
    if (trayer_ < 0)
        return false;
    // Up once it holds the notification area, however slow the machine.
    static_cast<void>(QTest::qWaitFor(
            [this] {
                int status = 0;
                if (waitpid(trayer_, &status, WNOHANG) == trayer_) {
                    trayer_ = -1;
                    return true;
                }
                return trayOwned();
            },
            60000));
    return trayer_ >= 0 && trayOwned();
}

// The icon is in the notification area and mapped there, so a click reaches it.
bool TestTrayX11::iconOnScreen() const
{
    QWidget *icon = iconWidget();
    if (!icon || !icon->isVisible())
        return false;
    XWindowAttributes attributes;
    return XGetWindowAttributes(x_, icon->winId(), &attributes) != 0
            && attributes.map_state == IsViewable;
}

// Presses and releases a mouse button over the middle of the icon, as the user does.
void TestTrayX11::clickIcon(unsigned button)
{
    QWidget *icon = iconWidget();
    QVERIFY(icon);
    const Window window = icon->winId();
    XWarpPointer(x_, None, window, 0, 0, 0, 0, icon->width() / 2, icon->height() / 2);
    XTestFakeButtonEvent(x_, button, True, CurrentTime);
    XTestFakeButtonEvent(x_, button, False, CurrentTime);
    XFlush(x_);
}

void TestTrayX11::noNotificationAreaGoesToTheTaskBar()
{
    QVERIFY(!trayOwned());
    TrayRig rig;
    rig.organ.move(px(450), px(2200));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    QVERIFY(!rig.shell->tray().isShown());

    emit rig.organ.minimiseRequested();
    QVERIFY(rig.organ.isMinimized());
    QVERIFY(!rig.shell->tray().isShown());
    QVERIFY(!iconWidget() || !iconWidget()->isVisible());
}

void TestTrayX11::iconClickBringsTheOrganBack()
{
    if (!startTrayer())
        QSKIP("trayer could not start, so there is no notification area to try");
    TrayRig rig;
    rig.organ.move(px(2000), px(1500));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    rig.notes->onNotesButtonClicked();
    QVERIFY(rig.shell->tray().isShown());
    QTRY_VERIFY_WITH_TIMEOUT(iconOnScreen(), 30000);

    emit rig.organ.minimiseRequested();
    QVERIFY(!rig.organ.isVisible());
    QVERIFY(!rig.board()->isVisible());
    QVERIFY(!rig.organ.isMinimized());

    clickIcon(Button1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.organ.isVisible(), 30000);
    QCOMPARE(rig.organ.pos(), TrayRig::homePx());
    QTRY_VERIFY(rig.board()->isVisible());
    QCOMPARE(rig.board()->pos(), TrayRig::homePx() + QPoint(px(3200), px(-2000)));
}

void TestTrayX11::iconMenu()
{
    if (!startTrayer())
        QSKIP("trayer could not start, so there is no notification area to try");
    TrayRig rig;
    rig.organ.move(px(2000), px(1500));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    QTRY_VERIFY_WITH_TIMEOUT(iconOnScreen(), 30000);
    emit rig.organ.minimiseRequested();

    QMenu &menu = rig.shell->tray().menu();
    clickIcon(Button3);
    QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), 30000);
    // A right click only opens the menu: the organ stays away.
    QVERIFY(!rig.organ.isVisible());
    // Dismissed without a choice: nothing happens.
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Escape), True, CurrentTime);
    XTestFakeKeyEvent(x_, XKeysymToKeycode(x_, XK_Escape), False, CurrentTime);
    XFlush(x_);
    QTRY_VERIFY_WITH_TIMEOUT(!menu.isVisible(), 30000);
    // Nothing may follow the dismissal: a moment for anything that would.
    QTest::qWait(100);
    QVERIFY(rig.opened.isEmpty());
    QVERIFY(!rig.organ.isVisible());
    QVERIFY(rig.shell->tray().isShown());
}

void TestTrayX11::exitLeavesNoIcon()
{
    if (!startTrayer())
        QSKIP("trayer could not start, so there is no notification area to try");
    TrayRig rig;
    // Whether the icon is still there when the program starts ending.
    bool iconAtQuit = true;
    rig.shell.reset();
    rig.shell = WireTray(rig.organ, *rig.notes, rig.mixer);
    QObject::connect(rig.shell.get(), &TrayShell::quitRequested, [&] {
        iconAtQuit = iconOnScreen();
    });
    QTRY_VERIFY_WITH_TIMEOUT(iconOnScreen(), 30000);
    rig.shell->tray().menu().findChild<QAction *>(QStringLiteral("mPopExit"))->trigger();
    QVERIFY(!iconAtQuit);
}

KALIDON_TEST_FUNCTION
{
    // The icon goes through X's own notification area, not a desktop's bus service.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("NO_AT_BRIDGE", "1", 1);
    return testing::runOnOwnXServer<TestTrayX11>(argc, argv, "the notification area is");
}

#include "test_tray_x11.moc"
