// The minimise slide, the options popup, the organ's right-click menu and the tray's menu,
// on their own, headless.
#include "common/twips.h"
#include "shell/kalidon_icon.h"
#include "shell/minimise_slide.h"
#include "shell/options_popup.h"
#include "shell/organ_popup_menu.h"
#include "shell/tray_icon.h"
#include "test_main.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTest>

using namespace kalidon;

namespace {

// Where and how big a window was each time it was painted.
class PaintLog : public QObject
{
public:
    // The log only sees paints that arrive after it is built, and it keeps a reference to the
    // widget, so the widget must outlive it.
    explicit PaintLog(QWidget &w) : w_(w) { w.installEventFilter(this); }

    // One rectangle per Paint event, in arrival order, holding the widget's position and size at
    // that moment rather than the region the event repaints.
    QList<QRect> painted;

    // Returns false for every event, so the paint still reaches the widget and the log only
    // watches.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &w_ && event->type() == QEvent::Paint)
            painted.append(QRect(w_.pos(), w_.size()));
        return false;
    }

private:
    QWidget &w_;
};

// Separators come out as "-", so an expected list can show where they sit: the organ menu gives
// its two Hebrew captions, "-", then two more.
QStringList captionsOf(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *a : menu.actions())
        captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return captions;
}

// Separators keep their object names here and are listed too: in the organ menu "kv" is the
// separator's name.
QStringList namesOf(const QMenu &menu)
{
    QStringList names;
    for (const QAction *a : menu.actions())
        names << a->objectName();
    return names;
}

// A label that does not fill its background counts as transparent whatever its palette says, so
// "not lit at all" compares as one value.
QColor backgroundOf(const QLabel *label)
{
    return label->autoFillBackground() ? label->palette().color(QPalette::Window)
                                       : QColor(Qt::transparent);
}

// A callback that writes down that it ran.
std::function<void()> note(QStringList &done, const char *what)
{
    // The list is captured by reference, so it must outlive every connection that holds this
    // callback; the text pointer is kept as given and is meant to be a literal.
    return [&done, what] {
        done << QLatin1String(what);
    };
}

void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

// QtTest runs the private slots in declaration order, and each *_data slot supplies the rows for
// the slot of the same name without the suffix.
class TestShellPopups : public QObject
{
    Q_OBJECT

private slots:
    void slidePlaces_data();
    void slidePlaces();
    void slideMovesAndPaintsTheWindow();

    void popupUnrollsUnderTheOrgan();
    void popupEntries_data();
    void popupEntries();
    void popupHover_data();
    void popupHover();
    void popupStaysWhenTheFocusGoes();

    void organMenu();
    void trayMenu();
    void trayExitRemovesTheIconFirst();
    void programIcon();
};

// In every row the first place has left equal to startTop and top twice it, each pass adds 600 to
// both, and places go on while left stays at or under 4000. For example, 2200 gives 2200, 2800,
// 3400, 4000, and the next left of 4600 ends it.
void TestShellPopups::slidePlaces_data()
{
    QTest::addColumn<int>("startTop");
    QTest::addColumn<QList<QPoint>>("leftTop");
    QTest::newRow("top 2200: four passes")
            << 2200 << QList<QPoint>{{2200, 4400}, {2800, 5000}, {3400, 5600}, {4000, 6200}};
    QTest::newRow("top 4000: one pass, on the limit") << 4000 << QList<QPoint>{{4000, 8000}};
    QTest::newRow("top 4001: does not move") << 4001 << QList<QPoint>{};
    QTest::newRow("top 0: from the corner")
            << 0
            << QList<QPoint>{{0, 0}, {600, 600}, {1200, 1200}, {1800, 1800}, {2400, 2400},
                       {3000, 3000}, {3600, 3600}};
    QTest::newRow("above the screen")
            << -1000
            << QList<QPoint>{{-1000, -2000}, {-400, -1400}, {200, -800}, {800, -200}, {1400, 400},
                       {2000, 1000}, {2600, 1600}, {3200, 2200}, {3800, 2800}};
}

void TestShellPopups::slidePlaces()
{
    QFETCH(int, startTop);
    QFETCH(QList<QPoint>, leftTop);
    QList<QPoint> got;
    for (const SlidePlace &p : MinimiseSlide(startTop))
        got.append({p.left, p.top});
    QCOMPARE(got, leftTop);
}

// The window's own left is not used: the expected places are the top-2200 row converted by px. The
// log is built after the window is exposed, so only paints from the slide are counted. No wait
// follows SlideAway, so every paint has happened by the time it returns.
void TestShellPopups::slideMovesAndPaintsTheWindow()
{
    QWidget w(nullptr, Qt::FramelessWindowHint);
    w.resize(100, 40);
    w.move(px(450), px(2200));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PaintLog log(w);
    SlideAway(w);
    QList<QPoint> places;
    for (const QRect &r : log.painted)
        places.append(r.topLeft());
    // Painted at each place of its slide, in order, however fast the slide goes.
    QCOMPARE(places,
            (QList<QPoint>{{px(2200), px(4400)}, {px(2800), px(5000)}, {px(3400), px(5600)},
                    {px(4000), px(6200)}}));
}

void TestShellPopups::popupUnrollsUnderTheOrgan()
{
    QWidget organ(nullptr, Qt::FramelessWindowHint);
    organ.resize(300, 120);
    organ.move(px(900), px(1500));
    organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&organ));
    OptionsPopupOpener opener(organ);
    auto paintedHeights = [](const PaintLog &log) {
        QList<int> heights;
        for (const QRect &r : log.painted)
            heights.append(r.height());
        return heights;
    };
    // Painted at each listed height on the way (at least), growing only, and whole at the end.
    auto verifyUnrolled = [](const QList<int> &heights) {
        // Heights are given in twips and converted with px; the failure text reports how many
        // paints were seen.
        for (int h : {100, 300, 600, 900, 1300, 1500, 1850}) {
            if (!heights.contains(px(h)))
                return QStringLiteral("not painted at %1 twips: %2").arg(h).arg(heights.size());
        }
        // Repeated equal heights still count as sorted; only a smaller height after a larger one
        // fails.
        if (!std::is_sorted(heights.begin(), heights.end()))
            return QStringLiteral("shrank on the way");
        return QString();
    };

    // The first opening unrolls once the screen shows the popup, so the unroll is seen.
    opener.open();
    QPointer<OptionsPopup> popup = opener.popup();
    QVERIFY(popup && popup->isVisible());
    // The popup's top-left is the organ's plus 490 twips right and 1870 down.
    QCOMPARE(popup->pos(), organ.pos() + QPoint(px(490), px(1870)));
    {
        PaintLog log(*popup);
        // QTRY because the first unroll goes on after open() returns.
        QTRY_COMPARE(popup->height(), px(1860));
        QCOMPARE(verifyUnrolled(paintedHeights(log)), QString());
    }

    // A second click while it is open unrolls the same popup again, from its first height,
    // back under the organ that has moved meanwhile.
    organ.move(px(300), px(600));
    // Moved away in pixels, so the next comparison shows that open() places it again.
    popup->move(10, 10);
    PaintLog log(*popup);
    opener.open();
    QCOMPARE(opener.popup(), popup.data());
    QCOMPARE(popup->pos(), organ.pos() + QPoint(px(490), px(1870)));
    // Compared at once, with no wait: after a reopening the unroll has finished when open()
    // returns.
    QCOMPARE(popup->height(), px(1860));
    QCOMPARE(verifyUnrolled(paintedHeights(log)), QString());
}

// The close entry requests nothing, so that row expects only the closing notice.
void TestShellPopups::popupEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("opens");
    QTest::newRow("close") << "Label1"
                           << "";
    QTest::newRow("help") << "Label2"
                          << "help";
    QTest::newRow("about") << "Label3"
                           << "credits";
}

void TestShellPopups::popupEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, opens);
    QWidget organ;
    organ.show();
    QStringList done;
    // Set when help or credits is requested; it is true only if the popup was already hidden or
    // deleted by then.
    bool popupGoneWhenOpened = false;
    QPointer<OptionsPopup> popup;
    // The outer lambda reads the popup pointer by reference when the signal fires, not when it is
    // connected.
    auto opened = [&](const QString &what) {
        return [&, what] {
            done << what;
            popupGoneWhenOpened = !popup || !popup->isVisible();
        };
    };
    OptionsPopupOpener opener(organ);
    // Connected first, so the order in done shows whether closing comes before a request.
    QObject::connect(&opener, &OptionsPopupOpener::closing, note(done, "focus"));
    QObject::connect(&opener, &OptionsPopupOpener::helpRequested, opened("help"));
    QObject::connect(&opener, &OptionsPopupOpener::creditsRequested, opened("credits"));
    opener.open();
    // Assigned after open() so the callbacks above see this popup.
    popup = opener.popup();
    QCOMPARE(popup->closeEntry()->text(), QStringLiteral("סגור"));
    QCOMPARE(popup->helpEntry()->text(), QStringLiteral("עזרה"));
    QCOMPARE(popup->aboutEntry()->text(), QStringLiteral("אודות"));

    click(popup->findChild<QLabel *>(entry));
    QStringList expected{"focus"};
    if (!opens.isEmpty())
        expected << opens;
    QCOMPARE(done, expected);
    QCOMPARE(popupGoneWhenOpened, !opens.isEmpty());
    // The popup is deleted some time after the click, so QTRY waits for the QPointer to become
    // null.
    QTRY_VERIFY(!popup);
    QVERIFY(!opener.popup());
    // Opened again afterwards as a new popup.
    opener.open();
    QVERIFY(opener.popup() && opener.popup()->isVisible());
}

void TestShellPopups::popupHover_data()
{
    QTest::addColumn<QString>("hovered");
    QTest::addColumn<QList<QColor>>("backgrounds"); // Label1, Label2, Label3
    const QColor white(255, 255, 255);
    const QColor idle(128, 128, 255);
    QTest::newRow("help lights up") << "Label2" << QList<QColor>{idle, white, idle};
    QTest::newRow("about lights up") << "Label3" << QList<QColor>{idle, idle, white};
}

void TestShellPopups::popupHover()
{
    QFETCH(QString, hovered);
    QFETCH(QList<QColor>, backgrounds);
    OptionsPopup popup;
    popup.show();
    // The close entry never fills its background, while help starts at the idle colour.
    QCOMPARE(backgroundOf(popup.closeEntry()), QColor(Qt::transparent));
    QCOMPARE(backgroundOf(popup.helpEntry()), QColor(128, 128, 255));
    // The other entry lit first, so the hover has something to put out.
    QLabel *other = hovered == "Label2" ? popup.aboutEntry() : popup.helpEntry();
    // Both local and global positions are given so that they agree. sendEvent delivers the event
    // straight away with no real pointer, which works headless.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), other->mapToGlobal(QPointF(5, 5)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(other, &move);
    QCOMPARE(backgroundOf(other), QColor(255, 255, 255));

    QLabel *target = popup.findChild<QLabel *>(hovered);
    QMouseEvent onTarget(QEvent::MouseMove, QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)),
            Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &onTarget);
    QCOMPARE((QList<QColor>{backgroundOf(popup.closeEntry()), backgroundOf(popup.helpEntry()),
                     backgroundOf(popup.aboutEntry())}),
            backgrounds);

    // The close entry has no look of its own: moving over it changes nothing.
    QMouseEvent onClose(QEvent::MouseMove, QPointF(5, 5),
            popup.closeEntry()->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
            Qt::NoModifier);
    QApplication::sendEvent(popup.closeEntry(), &onClose);
    // Moving over the close entry leaves the hovered entry lit.
    QCOMPARE(backgroundOf(popup.findChild<QLabel *>(hovered)), QColor(255, 255, 255));
}

void TestShellPopups::popupStaysWhenTheFocusGoes()
{
    QWidget organ;
    organ.show();
    OptionsPopupOpener opener(organ);
    opener.open();
    QWidget other;
    other.show();
    other.activateWindow();
    // It must not go: nothing to wait for, only a moment in which it could.
    QTest::qWait(50);
    QVERIFY(opener.popup() && opener.popup()->isVisible());
}

void TestShellPopups::organMenu()
{
    QStringList done;
    OrganPopupMenu menu;
    QObject::connect(&menu, &OrganPopupMenu::helpRequested, note(done, "help"));
    QObject::connect(&menu, &OrganPopupMenu::minimiseRequested, note(done, "minimise"));
    QObject::connect(&menu, &OrganPopupMenu::creditsRequested, note(done, "credits"));
    QCOMPARE(menu.objectName(), QStringLiteral("midi_about"));
    QCOMPARE(menu.title(), QStringLiteral("menu"));
    QCOMPARE(captionsOf(menu),
            (QStringList{QStringLiteral("עזרה"), "-", QStringLiteral("מזער"),
                    QStringLiteral("אודות קלידון")}));
    QCOMPARE(namesOf(menu), (QStringList{"help1", "kv", "minz", "Midi_Piano"}));
    // The separator is triggered too; it requests nothing, so three notices follow.
    for (QAction *a : menu.actions())
        a->trigger();
    QCOMPARE(done, (QStringList{"help", "minimise", "credits"}));
}

void TestShellPopups::trayMenu()
{
    QStringList done;
    // The availability check stands for the notification area; false means the tray never shows.
    const auto noTray = [] {
        return false;
    };
    TrayIcon tray(noTray);
    QObject::connect(&tray, &TrayIcon::restoreRequested, note(done, "restore"));
    QObject::connect(&tray, &TrayIcon::creditsRequested, note(done, "credits"));
    QObject::connect(&tray, &TrayIcon::runAgainRequested, note(done, "again"));
    QObject::connect(&tray, &TrayIcon::exitRequested, note(done, "exit"));
    QCOMPARE(tray.icon().toolTip(), QStringLiteral("קלידון גירסה 4.0"));
    // The icon's context menu is the same object as tray.menu(), not a copy.
    QCOMPARE(tray.icon().contextMenu(), &tray.menu());
    QCOMPARE(captionsOf(tray.menu()),
            (QStringList{QStringLiteral("&אודות"), QStringLiteral("&הפעל התוכנה"), "-",
                    QStringLiteral("&יציאה")}));
    QCOMPARE(namesOf(tray.menu()), (QStringList{"mabout", "mopenprog", "mAracizgi", "mPopExit"}));
    // No notification area: nothing of the tray shows.
    QVERIFY(!tray.showIfAvailable());
    QVERIFY(!tray.isShown());

    // Only a Trigger activation yields "restore", even with the tray hidden; the double and middle
    // clicks add nothing to done.
    emit tray.icon().activated(QSystemTrayIcon::Trigger);
    // Moves, presses and double clicks bring nothing up.
    emit tray.icon().activated(QSystemTrayIcon::DoubleClick);
    emit tray.icon().activated(QSystemTrayIcon::MiddleClick);
    // The entries are, in order, credits, run again, the separator (which requests nothing) and
    // exit.
    for (QAction *a : tray.menu().actions())
        a->trigger();
    QCOMPARE(done, (QStringList{"restore", "credits", "again", "exit"}));
}

void TestShellPopups::trayExitRemovesTheIconFirst()
{
    // Starts true, so the test also fails if exitRequested never fires.
    bool shownAtExit = true;
    TrayIcon tray([] {
        return true;
    });
    QObject::connect(&tray, &TrayIcon::exitRequested, [&] {
        shownAtExit = tray.isShown();
    });
    // With availability answering true, showIfAvailable shows the icon and reports it.
    QVERIFY(tray.showIfAvailable());
    tray.menu().findChild<QAction *>(QStringLiteral("mPopExit"))->trigger();
    // False means the icon was already hidden when exitRequested was emitted.
    QVERIFY(!shownAtExit);
}

void TestShellPopups::programIcon()
{
    const QImage icon = DrawProgramIcon();
    QCOMPARE(icon.size(), QSize(32, 32));
    // The colour table may hold at most 16 entries.
    QVERIFY(icon.colorCount() <= 16);
    // Something is drawn, and the corners show what lies behind.
    QVERIFY(qAlpha(icon.pixel(0, 0)) == 0 && qAlpha(icon.pixel(16, 24)) == 255);
}

KALIDON_TEST_MAIN(TestShellPopups)
#include "test_shell_popups.moc"
