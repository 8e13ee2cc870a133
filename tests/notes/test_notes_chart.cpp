#include "notes/key_chart_names.h"
#include "notes/key_chart_window.h"
#include "notes/notes_controller.h"
#include "notes/print_window.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalidon;

class TestNotesChart : public QObject
{
    Q_OBJECT

private slots:
    void failedPrintShowsMessage();
    void printsTheWindowSharply();
    void chartButtonOpensOneChart();
    void dragsByTheBackgroundOnly();
};

// No printer, or a printer that fails: the message, and the chart stays open and usable.
void TestNotesChart::failedPrintShowsMessage()
{
    QStringList messages;
    int prints = 0;
    ChartServices services;
    services.print = [&](QWidget &) {
        ++prints;
        return false;
    };
    services.showMessage = [&](QWidget *, const QString &text) {
        messages.append(text);
    };
    KeyChartWindow chart(services);
    chart.show();

    auto *print = chart.findChild<QPushButton *>(QLatin1String(key_chart_names::printButton));
    QCOMPARE(print->text(), QStringLiteral("הדפס"));
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(prints, 2);
    QCOMPARE(messages,
            QStringList(2, QStringLiteral("תיתכן בעייה בהדפסה - נסה שוב או בדוק את המדפסת")));
    QVERIFY(chart.isVisible());

    // The real default printer lookup reports failure when the system has none.
    if (QPrinterInfo::defaultPrinter().isNull())
        QVERIFY(!PrintOnDefaultPrinter(chart));
}

// Printing paints the chart again at the printer's resolution across the page width.
void TestNotesChart::printsTheWindowSharply()
{
    QTemporaryDir dir;
    KeyChartWindow chart(ChartServices{});
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    QVERIFY(PrintWindow(chart, printer));
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // A printer that cannot take the job is a failed print, not a silent success.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/chart.pdf")));
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!PrintWindow(chart, broken));
}

void TestNotesChart::chartButtonOpensOneChart()
{
    QWidget organ;
    organ.resize(719, 249);
    auto *notesButton = new QPushButton(&organ);
    auto *chartButton = new QPushButton(&organ);
    NotesHost host;
    host.organ = &organ;
    host.notesButton = notesButton;
    host.chartButton = chartButton;
    NotesController notes(std::move(host));

    notes.onChartButtonClicked();
    QPointer<KeyChartWindow> chart = notes.chart();
    QVERIFY(chart && chart->isVisible());
    QCOMPARE(chart->size(), QSize(399, 119));
    const QRect screen = chart->screen()->availableGeometry();
    QCOMPARE(chart->geometry().center(),
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, chart->size(), screen).center());

    chart->hide();
    notes.onChartButtonClicked();
    QCOMPARE(notes.chart(), chart.data());
    QVERIFY(chart->isVisible());

    // Closing the board leaves the chart open; its close button ends it.
    notes.onNotesButtonClicked();
    notes.onNotesButtonClicked();
    QVERIFY(chart);
    QTest::mouseClick(chart->findChild<QPushButton *>(QLatin1String(key_chart_names::closeButton)),
            Qt::LeftButton);
    QTRY_VERIFY(!chart);
    notes.onChartButtonClicked();
    QVERIFY(notes.chart());
}

void TestNotesChart::dragsByTheBackgroundOnly()
{
    KeyChartWindow chart(ChartServices{});
    chart.move(100, 100);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint start = chart.pos();

    auto *close = chart.findChild<QPushButton *>(QLatin1String(key_chart_names::closeButton));
    QTest::mousePress(close, Qt::LeftButton);
    QVERIFY(!chart.isDragging());
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-50, -50));

    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(chart.isDragging());
    QCOMPARE(chart.cursor().shape(), Qt::SizeAllCursor);
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), chart.mapToGlobal(QPointF(50, 30)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    QTRY_COMPARE(chart.pos(), start + QPoint(30, -10));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(!chart.isDragging());
    QCOMPARE(chart.cursor().shape(), Qt::ArrowCursor);
}

QTEST_MAIN(TestNotesChart)
#include "test_notes_chart.moc"
