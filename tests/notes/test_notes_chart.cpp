/*
 * Tests the key chart window and its PDF export through ChartServices callbacks, so printing,
 * questions, messages and save dialogs are recorded by lambdas instead of reaching the user or a
 * printer. The print-button tests click the button and read the recorded calls to check their
 * order: a failing printer gives only the message, while a missing printer gives the message, then
 * the PDF question, then a save dialog whose answer decides which file appears. Other tests print
 * into a PDF QPrinter, read the written PDF's page count and text layer with the poppler tools,
 * open the chart through NotesController, and drag the window by its background.
 */
#include "common/key_table.h"
#include "notes/chart_pdf.h"
#include "notes/key_chart_names.h"
#include "notes/key_chart_window.h"
#include "notes/notes_controller.h"
#include "notes/print_window.h"
#include "test_main.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

using namespace kalidon;

namespace {

// The text the chart shows after a print that does not succeed; offersPdfWhenNoPrinter expects it
// as the first message, before the PDF question.
const QString noPrinterMessage = QStringLiteral("תיתכן בעייה בהדפסה - נסה שוב או בדוק את המדפסת");

// What a poppler tool prints about a file; empty with a test failure when it cannot run.
QString Poppler(const QString &tool, const QStringList &arguments)
{
    // The tool is looked up on PATH on each call, and a missing tool fails the test rather than
    // skipping it, so a machine without poppler cannot pass without running these checks.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        // qFail records the failure but cannot leave the calling test, so the caller gets an empty
        // string and its own checks fail after it.
        QTest::qFail(qPrintable(tool + QStringLiteral(" is missing: run scripts/install-deps")),
                __FILE__, __LINE__);
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // A run longer than sixty seconds and a nonzero exit are reported the same way, together with
    // whatever the tool wrote to stderr.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        QTest::qFail(qPrintable(tool + QStringLiteral(" failed: ")
                             + QString::fromUtf8(process.readAllStandardError())),
                __FILE__, __LINE__);
        return {};
    }
    // pdftotext wraps right-to-left runs in direction marks; only the words matter here.
    static const QRegularExpression marks(
            QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]"));
    return QString::fromUtf8(process.readAllStandardOutput()).remove(marks);
}

} // namespace

// Each slot builds its own window or controller, so the slots share no state and their order does
// not matter.
class TestNotesChart : public QObject
{
    Q_OBJECT

private slots:
    void failedPrintShowsMessage();
    void printsTheWindowSharply();
    void savesOnePageOfText();
    void offersPdfWhenNoPrinter_data();
    void offersPdfWhenNoPrinter();
    void chartButtonOpensOneChart();
    void dragsByTheBackgroundOnly();
};

// No printer, or a printer that fails: the message, and the chart stays open and usable.
void TestNotesChart::failedPrintShowsMessage()
{
    QStringList messages;
    int prints = 0;
    ChartServices services;
    // Counts calls and always reports Failed, so every click takes the failure path.
    services.print = [&](QWidget &) {
        ++prints;
        return PrintOutcome::Failed;
    };
    // A printer that is there but fails: trying again is the answer, not a PDF.
    services.ask = [](QWidget *, const QString &) -> bool {
        QTest::qFail("asked about a PDF although a printer is there", __FILE__, __LINE__);
        return false;
    };
    // Every message is kept, so both their number and their text can be checked.
    services.showMessage = [&](QWidget *, const QString &text) {
        messages.append(text);
    };
    KeyChartWindow chart(services);
    chart.show();

    auto *print = chart.findChild<QPushButton *>(QLatin1String(key_chart_names::printButton));
    QCOMPARE(print->text(), QStringLiteral("הדפס"));
    // The second click shows that the window still works after a failure: each click prints again
    // and shows the message again, which gives 2 prints and two identical messages.
    QTest::mouseClick(print, Qt::LeftButton);
    QTest::mouseClick(print, Qt::LeftButton);
    QCOMPARE(prints, 2);
    QCOMPARE(messages,
            QStringList(2, QStringLiteral("תיתכן בעייה בהדפסה - נסה שוב או בדוק את המדפסת")));
    // A failed print neither closes nor hides the window.
    QVERIFY(chart.isVisible());

    // The real default printer lookup reports failure when the system has none.
    if (QPrinterInfo::defaultPrinter().isNull())
        QCOMPARE(PrintOnDefaultPrinter(chart), PrintOutcome::NoPrinter);
}

// Printing paints the chart again at the printer's resolution across the page width.
void TestNotesChart::printsTheWindowSharply()
{
    QTemporaryDir dir;
    KeyChartWindow chart(ChartServices{});
    // HighResolution paints at the printer's own resolution instead of the screen's, which is the
    // sharpness this test is named for.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    printer.setOutputFileName(pdf);
    QVERIFY(PrintWindow(chart, printer));
    // QFileInfo::size is 0 for a missing file, so this also shows that PrintWindow wrote a file at
    // all.
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // A printer that cannot take the job is a failed print, not a silent success.
    QPrinter broken(QPrinter::HighResolution);
    broken.setOutputFormat(QPrinter::PdfFormat);
    // The parent folders do not exist, so QPainter cannot begin on this printer.
    broken.setOutputFileName(dir.filePath(QStringLiteral("no/such/folder/chart.pdf")));
    // Qt logs this warning when begin fails; ignoreMessage expects it, so it is not reported as an
    // unexpected warning.
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    // PrintWindow must pass the failed begin on as false.
    QVERIFY(!PrintWindow(chart, broken));
}

// The PDF is drawn, not a screenshot: its text layer holds every caption of the chart.
void TestNotesChart::savesOnePageOfText()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    {
        // An existing file with other bytes: WriteChartPdf must replace it, or pdfinfo would be
        // reading "not a chart".
        QFile old(pdf);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("not a chart");
    }
    const ChartPdfWrite written = WriteChartPdf(pdf);
    QVERIFY2(written.ok, qPrintable(written.error));

    // pdfinfo prints a "Pages:" line; the multiline anchors match that line alone and require a
    // count of exactly 1.
    const QString info = Poppler(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("^Pages: +1$"), QRegularExpression::MultilineOption)),
            qPrintable(info));

    // Laid out as on the page: plain mode joins a line ending in "-" to the next one as a
    // hyphenated word, and the yellow "-" above "." is such a line.
    const QString text = Poppler(
            QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Every absent caption is collected, so a single failure names all of them and prints the
    // whole text.
    QStringList missing;
    for (const QString &caption : {QStringLiteral("תרשים תוים"), QStringLiteral("תופים"),
                 QStringLiteral("דו"), QStringLiteral("סול"), QStringLiteral("השורה התחתונה"),
                 QStringLiteral("השורה העליונה"), QStringLiteral("צהוב"),
                 QStringLiteral("פתיחת לוח התוים")}) {
        if (!text.contains(caption))
            missing.append(caption);
    }
    // Word boundaries stop F1 from matching inside F10, F11 or F12.
    for (int f = 1; f <= 12; ++f) {
        if (!text.contains(QRegularExpression(QStringLiteral("\\bF%1\\b").arg(f))))
            missing.append(QStringLiteral("F%1").arg(f));
    }
    // For each entry of keyLetters, both its caption character and its computer key character must
    // appear somewhere in the text.
    for (const KeyLetter &key : keyLetters) {
        for (const char16_t letter : {key.caption, key.computerKey}) {
            if (!text.contains(QChar(letter)))
                missing.append(QString(QChar(letter)));
        }
    }
    QVERIFY2(missing.isEmpty(),
            qPrintable(missing.join(u' ') + QStringLiteral(" not in:\n") + text));

    // A folder that is not there: the reason, and no file.
    const ChartPdfWrite failed = WriteChartPdf(dir.filePath(QStringLiteral("none/chart.pdf")));
    // Writing into a missing folder must report failure and give a reason.
    QVERIFY(!failed.ok);
    QVERIFY(!failed.error.isEmpty());
}

// After the no-printer message: the question, then the save dialog, then the file.
void TestNotesChart::offersPdfWhenNoPrinter_data()
{
    // answer is what services.ask returns to the PDF question.
    QTest::addColumn<bool>("answer");
    // What the dialog answers, in the test's folder; empty: cancelled.
    QTest::addColumn<QString>("chosen");
    // written is the single file expected in the folder afterwards, and empty means none; fails
    // means a second message, about the failed save, is expected.
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("fails");

    const QString none;
    // chosen is never used here, because a refusal means no dialog runs.
    QTest::newRow("refused") << false << QStringLiteral("chart") << none << false;
    QTest::newRow("cancelled") << true << none << none << false;
    // A name without a suffix gets ".pdf": "chart" is written as "chart.pdf".
    QTest::newRow("suffix added") << true << QStringLiteral("chart") << QStringLiteral("chart.pdf")
                                  << false;
    // A ".PDF" suffix in any case is kept as it is, with no second suffix.
    QTest::newRow("suffix kept") << true << QStringLiteral("Chart.PDF")
                                 << QStringLiteral("Chart.PDF") << false;
    // ".v2" is not a pdf suffix, so ".pdf" is added after it: "chart.v2.pdf".
    QTest::newRow("dotted name") << true << QStringLiteral("chart.v2")
                                 << QStringLiteral("chart.v2.pdf") << false;
    // The chosen folder does not exist, so no file appears and a second message names the full
    // path, with ".pdf" added.
    QTest::newRow("no such folder") << true << QStringLiteral("none/chart") << none << true;
}

void TestNotesChart::offersPdfWhenNoPrinter()
{
    QFETCH(bool, answer);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, fails);

    QTemporaryDir dir;
    QStringList messages;
    QStringList questions;
    QList<DialogRequest> requests;
    ChartServices services;
    // Always NoPrinter, so every click leads to the PDF offer.
    services.print = [](QWidget &) {
        return PrintOutcome::NoPrinter;
    };
    services.showMessage = [&](QWidget *, const QString &text) {
        messages.append(text);
    };
    QStringList toldBeforeAsking;
    services.ask = [&](QWidget *, const QString &question) {
        // A copy of the messages at the moment of the question proves that the no-printer message
        // came before the question.
        toldBeforeAsking = messages;
        questions.append(question);
        return answer;
    };
    services.runDialog = [&](const DialogRequest &request) {
        requests.append(request);
        // The dialog result as a list: empty when cancelled, otherwise one path inside the test's
        // folder.
        return chosen.isEmpty() ? QStringList() : QStringList{dir.filePath(chosen)};
    };
    // pdfFolder is where the save dialog starts; the request below carries it with a trailing
    // slash added.
    services.pdfFolder = dir.path();
    KeyChartWindow chart(services);
    chart.show();
    QTest::mouseClick(chart.findChild<QPushButton *>(QLatin1String(key_chart_names::printButton)),
            Qt::LeftButton);

    QCOMPARE(messages.value(0), noPrinterMessage);
    QCOMPARE(toldBeforeAsking, QStringList{noPrinterMessage});
    QCOMPARE(questions.size(), 1);
    QVERIFY(questions.front().contains(QStringLiteral("PDF")));
    // A refused question must open no dialog.
    QCOMPARE(requests.size(), answer ? 1 : 0);
    if (answer) {
        const DialogRequest &request = requests.front();
        QCOMPARE(request.kind, DialogRequest::Kind::Save);
        QVERIFY(request.filter.endsWith(QStringLiteral("(*.pdf)")));
        QCOMPARE(request.defaultSuffix, QStringLiteral("pdf"));
        QCOMPARE(request.folder, dir.path() + u'/');
        // The dialog's owner is the chart window itself.
        QCOMPARE(request.owner, &chart);
    }

    // Only plain files are listed; in the failing row the "none" folder is never created, so the
    // list must be empty.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    if (!written.isEmpty()) {
        QFile pdf(dir.filePath(written));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A written file must start with the PDF header bytes.
        QVERIFY(pdf.read(5) == "%PDF-");
    }
    if (fails) {
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].startsWith(QStringLiteral("לא ניתן לשמור את התרשים כקובץ PDF")));
        // The second message names the path after the suffix was added: none/chart became
        // none/chart.pdf.
        QVERIFY(messages[1].contains(dir.filePath(QStringLiteral("none/chart.pdf"))));
    } else {
        QCOMPARE(messages.size(), 1);
    }
    QVERIFY(chart.isVisible());
}

void TestNotesChart::chartButtonOpensOneChart()
{
    // The organ widget is never shown; the chart is still expected to be centred on the screen's
    // available area.
    QWidget organ;
    organ.resize(719, 249);
    NotesHost host;
    host.organ = &organ;
    NotesController notes(std::move(host));

    // The first click creates the chart and shows it.
    notes.onChartButtonClicked();
    QPointer<KeyChartWindow> chart = notes.chart();
    QVERIFY(chart && chart->isVisible());
    QCOMPARE(chart->size(), QSize(399, 119));
    const QRect screen = chart->screen()->availableGeometry();
    QCOMPARE(chart->geometry().center(),
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, chart->size(), screen).center());

    // A hidden chart is shown again by the next click, and the same object is reused instead of a
    // second chart being made.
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
    // QTRY_VERIFY keeps running the event loop while it polls, so the check also passes when the
    // window is destroyed a little later.
    QTRY_VERIFY(!chart);
    // Once the old chart is gone, the button creates a new one.
    notes.onChartButtonClicked();
    QVERIFY(notes.chart());
}

void TestNotesChart::dragsByTheBackgroundOnly()
{
    KeyChartWindow chart(ChartServices{});
    chart.move(100, 100);
    chart.show();
    // The test waits for the window to be exposed, so that pos() and mapToGlobal reflect a window
    // that is really placed.
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    const QPoint start = chart.pos();

    auto *close = chart.findChild<QPushButton *>(QLatin1String(key_chart_names::closeButton));
    // A press on the close button must not start a drag.
    QTest::mousePress(close, Qt::LeftButton);
    QVERIFY(!chart.isDragging());
    // The release happens outside the button, so the button does not count a click and the window
    // stays open.
    QTest::mouseRelease(close, Qt::LeftButton, {}, QPoint(-50, -50));

    // A press on the background at (20, 40) starts the drag and switches to the move cursor.
    QTest::mousePress(&chart, Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(chart.isDragging());
    QCOMPARE(chart.cursor().shape(), Qt::SizeAllCursor);
    // The move is built by hand so that it carries the held left button; going from (20, 40) to
    // (50, 30) is 30 right and 10 up.
    QMouseEvent move(QEvent::MouseMove, QPointF(50, 30), chart.mapToGlobal(QPointF(50, 30)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&chart, &move);
    // The window should move by the same (30, -10); QTRY allows for a move the window system
    // applies later.
    QTRY_COMPARE(chart.pos(), start + QPoint(30, -10));
    QTest::mouseRelease(&chart, Qt::LeftButton, {}, QPoint(20, 40));
    QVERIFY(!chart.isDragging());
    // The release ends the drag and restores the arrow cursor.
    QCOMPARE(chart.cursor().shape(), Qt::ArrowCursor);
}

KALIDON_TEST_MAIN(TestNotesChart)
#include "test_notes_chart.moc"
