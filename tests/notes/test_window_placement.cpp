// Windows Kalidon places itself land inside the available area of the organ's screen.
#include "common/twips.h"
#include "notes/notes_board.h"
#include "notes/notes_controller.h"
#include "shell/screen_place.h"
#include "test_main.h"

#include <QMessageBox>
#include <QScreen>
#include <QTest>

using namespace kalidon;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void placeInside_data();
    void placeInside();
    void boardStaysOnScreenWhereverTheOrganIs_data();
    void boardStaysOnScreenWhereverTheOrganIs();
    void messageOverAnOrganPartlyOffScreenIsOnScreen();
};

void TestWindowPlacement::placeInside_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("placed");
    const QRect screen(0, 0, 800, 600);
    QTest::newRow("inside stays") << QRect(100, 100, 285, 144) << screen << QPoint(100, 100);
    QTest::newRow("touching the corner stays")
            << QRect(515, 456, 285, 144) << screen << QPoint(515, 456);
    QTest::newRow("above comes down") << QRect(213, -133, 285, 144) << screen << QPoint(213, 0);
    QTest::newRow("left comes right") << QRect(-50, 200, 285, 144) << screen << QPoint(0, 200);
    QTest::newRow("past the right edge") << QRect(700, 200, 285, 144) << screen << QPoint(515, 200);
    QTest::newRow("below and right") << QRect(900, 900, 285, 144) << screen << QPoint(515, 456);
    // A panel at the top and a second screen to the right, at an offset.
    QTest::newRow("under a top panel")
            << QRect(300, 10, 285, 144) << QRect(0, 32, 800, 568) << QPoint(300, 32);
    QTest::newRow("second screen")
            << QRect(1900, -50, 285, 144) << QRect(1920, 0, 1280, 1024) << QPoint(1920, 0);
    QTest::newRow("larger than the area keeps its corner in")
            << QRect(-20, -20, 1000, 700) << screen << QPoint(0, 0);
    QTest::newRow("no area known") << QRect(-20, -20, 10, 10) << QRect() << QPoint(-20, -20);
}

void TestWindowPlacement::placeInside()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(QPoint, placed);
    QCOMPARE(PlaceInside(window, available), placed);
}

void TestWindowPlacement::boardStaysOnScreenWhereverTheOrganIs_data()
{
    QTest::addColumn<QPoint>("organAt");
    QTest::addColumn<QPoint>("boardAt"); // relative to the available area's corner
    // The rule: 213 px right of and 133 px above the organ's corner.
    QTest::newRow("room above") << QPoint(100, 300) << QPoint(313, 167);
    QTest::newRow("organ at the top") << QPoint(40, 0) << QPoint(253, 0);
    QTest::newRow("organ at the right") << QPoint(700, 300) << QPoint(-285, 167);
    QTest::newRow("organ partly off the top left") << QPoint(-400, -50) << QPoint(0, 0);
}

// The real board window opened by the notes button, with a plain window as the organ.
void TestWindowPlacement::boardStaysOnScreenWhereverTheOrganIs()
{
    QFETCH(QPoint, organAt);
    QFETCH(QPoint, boardAt);
    QWidget organ(nullptr, Qt::FramelessWindowHint);
    organ.resize(719, 249);
    organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&organ));
    const QRect available = organ.screen()->availableGeometry();
    organ.move(available.topLeft() + organAt);
    QTRY_COMPARE(organ.pos(), available.topLeft() + organAt);

    NotesHost host;
    host.organ = &organ;
    NotesController notes(std::move(host));
    notes.onNotesButtonClicked();
    NotesBoard *board = notes.board();
    QVERIFY(board && board->isVisible());
    // A negative column counts from the right edge.
    const QPoint expected(
            boardAt.x() < 0 ? available.width() + boardAt.x() : boardAt.x(), boardAt.y());
    QCOMPARE(board->pos(), available.topLeft() + expected);
    QVERIFY(available.contains(board->frameGeometry()));

    // Following the organ keeps it there too.
    organ.move(available.topLeft() + QPoint(300, -20));
    QTRY_COMPARE(board->pos(), available.topLeft() + QPoint(300 + px(3200), 0));
}

// Qt centres a dialog over its owner and keeps it on the owner's screen; the program's
// message boxes rely on that, so hold it to it.
void TestWindowPlacement::messageOverAnOrganPartlyOffScreenIsOnScreen()
{
    QWidget organ(nullptr, Qt::FramelessWindowHint);
    organ.resize(719, 249);
    organ.show();
    QVERIFY(QTest::qWaitForWindowExposed(&organ));
    const QRect available = organ.screen()->availableGeometry();
    organ.move(available.topLeft() + QPoint(-600, -200));
    QTRY_COMPARE(organ.pos(), available.topLeft() + QPoint(-600, -200));

    QMessageBox box(QMessageBox::Warning, QStringLiteral("קלידון"), QStringLiteral("הודעה"),
            QMessageBox::Ok, &organ);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QVERIFY2(available.contains(box.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2").arg(box.x()).arg(box.y())));
}

KALIDON_TEST_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"
