// The organ's minimise and restore, its right-click menu and options popup, wired to the real
// organ window, mixer and notes board; headless, with the notification area said to exist or
// not.
#include "organ/organ_window_names.h"
#include "test_main.h"
#include "tray_rig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

using namespace kalidon;

namespace {

// A point of the organ's own background, where no control lies.
QPoint backgroundPoint(QWidget &organ)
{
    for (int y = 2; y < organ.height(); y += 3)
        for (int x = 2; x < organ.width(); x += 3)
            if (!organ.childAt(QPoint(x, y)))
                return {x, y};
    return {};
}

bool visible(QWidget *w)
{
    return w && w->isVisible();
}

} // namespace

class TestTrayWiring : public QObject
{
    Q_OBJECT

private slots:
    void minimiseThenRestore_data();
    void minimiseThenRestore();
    void restoreWhileShownGoesHome();
    void menuMinimiseIsTheButtons_data();
    void menuMinimiseIsTheButtons();
    void noNotificationArea();
    void rightClickMenu();
    void optionsButtonUnrollsThePopup();
    void trayEntries();
};

void TestTrayWiring::minimiseThenRestore_data()
{
    QTest::addColumn<bool>("boardOpen");
    QTest::addColumn<bool>("mixerOpen");
    QTest::newRow("board and mixer open") << true << true;
    QTest::newRow("board and mixer closed") << false << false;
}

void TestTrayWiring::minimiseThenRestore()
{
    QFETCH(bool, boardOpen);
    QFETCH(bool, mixerOpen);
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(900), px(2200));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    if (boardOpen)
        rig.notes->onNotesButtonClicked();
    if (mixerOpen)
        rig.mixer.openMixer();
    rig.organ.onRecordClicked();
    QCOMPARE(visible(rig.board()), boardOpen);
    QCOMPARE(visible(rig.mixer.mixer()), mixerOpen);
    auto *mixerIcon = rig.organ.findChild<QWidget *>(nameOf(OrganControl::MixerOpenIcon));
    auto *mixerCloseIcon = rig.organ.findChild<QWidget *>(nameOf(OrganControl::MixerCloseIcon));

    emit rig.organ.minimiseRequested();
    QVERIFY(!rig.organ.isVisible());
    QVERIFY(rig.shell->tray().isShown());
    QVERIFY(!visible(rig.board()));
    QVERIFY(!visible(rig.mixer.mixer()));
    // Slid to its last place (from top 2200: top 6200, left 4000), then hidden.
    QCOMPARE(rig.organ.pos(), QPoint(px(4000), px(6200)));
    // The board still counts as open, so it comes back.
    QCOMPARE(rig.notes->isBoardOpen(), boardOpen);
    // Nothing that sounds or records stops.
    QVERIFY(rig.organ.controller().isRecording());

    emit rig.shell->tray().icon().activated(QSystemTrayIcon::Trigger);
    QVERIFY(rig.organ.isVisible());
    QCOMPARE(rig.organ.pos(), TrayRig::homePx());
    QCOMPARE(visible(rig.board()), boardOpen);
    if (boardOpen)
        QCOMPARE(rig.board()->pos(), TrayRig::homePx() + QPoint(px(3200), px(-2000)));
    // The mixer stays away; its icon offers to open it again.
    QVERIFY(!visible(rig.mixer.mixer()));
    QVERIFY(mixerIcon->isVisible());
    QVERIFY(!mixerCloseIcon->isVisible());
}

void TestTrayWiring::restoreWhileShownGoesHome()
{
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(3000), px(3000));
    rig.organ.show();
    rig.notes->onNotesButtonClicked();
    emit rig.shell->tray().icon().activated(QSystemTrayIcon::Trigger);
    QCOMPARE(rig.organ.pos(), TrayRig::homePx());
    QCOMPARE(rig.board()->pos(), TrayRig::homePx() + QPoint(px(3200), px(-2000)));
    QVERIFY(rig.board()->isVisible());
}

void TestTrayWiring::menuMinimiseIsTheButtons_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("menu entry") << true;
    QTest::newRow("minimise button") << false;
}

void TestTrayWiring::menuMinimiseIsTheButtons()
{
    QFETCH(bool, fromMenu);
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(450), px(2200));
    rig.organ.show();
    rig.notes->onNotesButtonClicked();
    if (fromMenu) {
        rig.shell->organMenu().findChild<QAction *>(QStringLiteral("minz"))->trigger();
    } else {
        const QString name = nameOf(OrganControl::MinimiseButton);
        auto *button = rig.organ.findChild<QAbstractButton *>(name);
        QVERIFY2(button, qPrintable(QStringLiteral("no minimise button named %1").arg(name)));
        button->click();
    }
    QVERIFY(!rig.organ.isVisible());
    QVERIFY(!rig.board()->isVisible());
    QCOMPARE(rig.organ.pos(), QPoint(px(4000), px(6200)));
    QVERIFY(rig.notes->isBoardOpen());
}

void TestTrayWiring::noNotificationArea()
{
    TrayRig rig([] {
        return false;
    });
    rig.organ.move(px(450), px(2200));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    rig.notes->onNotesButtonClicked();
    QVERIFY(!rig.shell->tray().isShown());

    emit rig.organ.minimiseRequested();
    // Slid, then to the task bar: still there to come back from, no icon anywhere.
    QVERIFY(rig.organ.isMinimized());
    QVERIFY(!rig.shell->tray().isShown());
    QCOMPARE(rig.organ.pos(), QPoint(px(4000), px(6200)));
    QVERIFY(!rig.board()->isVisible());

    // Back from the task bar as from the icon: home, with the board.
    rig.organ.showNormal();
    QTRY_COMPARE(rig.organ.pos(), TrayRig::homePx());
    QVERIFY(!rig.organ.isMinimized());
    QVERIFY(rig.board()->isVisible());
    QCOMPARE(rig.board()->pos(), TrayRig::homePx() + QPoint(px(3200), px(-2000)));
}

void TestTrayWiring::rightClickMenu()
{
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(450), px(2200));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    const QPoint where = backgroundPoint(rig.organ);
    QTest::mousePress(&rig.organ, Qt::RightButton, {}, where);
    QVERIFY(!rig.shell->organMenu().isVisible());
    QTest::mouseRelease(&rig.organ, Qt::RightButton, {}, where);
    QTRY_VERIFY(rig.shell->organMenu().isVisible());
    rig.shell->organMenu().hide();

    for (const char *entry : {"help1", "Midi_Piano"})
        rig.shell->organMenu().findChild<QAction *>(QLatin1String(entry))->trigger();
    QCOMPARE(rig.opened, (QStringList{"help", "credits"}));
    QVERIFY(rig.organ.isVisible());
}

void TestTrayWiring::optionsButtonUnrollsThePopup()
{
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(450), px(2200));
    rig.organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&rig.organ));
    emit rig.organ.optionsPopupRequested();
    OptionsPopup *popup = rig.shell->optionsPopup().popup();
    QVERIFY(popup && popup->isVisible());
    QCOMPARE(popup->pos(), rig.organ.pos() + QPoint(px(490), px(1870)));
    // It unrolls beside the button that opened it: the button's left edge just right of the
    // popup's, their tops level, nothing of the organ between them.
    const QRect button = rig.organ.findChild<QWidget *>(nameOf(OrganControl::OptionsButton))
                                 ->geometry()
                                 .translated(rig.organ.pos());
    QVERIFY(button.left() >= popup->geometry().right());
    QVERIFY(button.left() - popup->geometry().right() <= 4);
    QVERIFY(qAbs(button.top() - popup->y()) <= 4);
    QTRY_COMPARE(popup->height(), px(1860));

    // Minimised, the organ takes its popup along, and brings it back.
    emit rig.organ.minimiseRequested();
    QVERIFY(!popup->isVisible());
    rig.shell->restore();
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->pos(), rig.organ.pos() + QPoint(px(490), px(1870)));
    QTest::mouseClick(popup->aboutEntry(), Qt::LeftButton);
    QCOMPARE(rig.opened, QStringList{"credits"});
    // Typing plays again: the organ's focus button holds the focus.
    auto *focusButton = rig.organ.findChild<QWidget *>(nameOf(OrganControl::FocusButton));
    QCOMPARE(rig.organ.focusWidget(), focusButton);
    QTRY_VERIFY(!rig.shell->optionsPopup().popup());
}

void TestTrayWiring::trayEntries()
{
    TrayRig rig([] {
        return true;
    });
    rig.organ.move(px(3000), px(900));
    rig.organ.show();
    emit rig.organ.minimiseRequested();
    QMenu &menu = rig.shell->tray().menu();
    // Run again: the organ back home, the board left as it was.
    menu.findChild<QAction *>(QStringLiteral("mopenprog"))->trigger();
    QVERIFY(rig.organ.isVisible());
    QCOMPARE(rig.organ.pos(), TrayRig::homePx());
    menu.findChild<QAction *>(QStringLiteral("mabout"))->trigger();
    QCOMPARE(rig.opened, QStringList{"credits"});
    menu.findChild<QAction *>(QStringLiteral("mPopExit"))->trigger();
    QCOMPARE(rig.opened, (QStringList{"credits", "quit"}));
    QVERIFY(!rig.shell->tray().isShown());
}

KALIDON_TEST_MAIN(TestTrayWiring)
#include "test_tray_wiring.moc"
