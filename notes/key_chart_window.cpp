/*
 * Shows the key chart as a frameless window that paints the chart itself and carries a print and a
 * close button. The constructor fills every unset member of ChartServices with a default before
 * any button can be clicked, so the click handlers call each service without checking it. Printing
 * goes through services_.print; when it fails the user is told, and only when no printer was found
 * is a PDF offered through the file dialog and WriteChartPdf. Mouse presses, moves and releases on
 * the background are handed to drag_, which moves the window.
 */
#include "notes/key_chart_window.h"

#include "common/shown_path.h"
#include "common/twips.h"
#include "notes/chart_pdf.h"
#include "notes/chart_picture.h"
#include "notes/key_chart_names.h"
#include "notes/print_window.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>

namespace kalidon {

namespace {

// Each button is a child of parent, so Qt deletes it with the window.
QPushButton *MakeButton(QWidget *parent,
        const char *name,
        const QString &caption,
        const QString &tip,
        const QRect &where)
{
    auto *button = new QPushButton(caption, parent);
    // The object name comes from key_chart_names so tests can find the button.
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setGeometry(where);
    button->setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(10);
    f.setBold(true);
    button->setFont(f);
    button->setStyleSheet(QStringLiteral("QPushButton { background: rgb(192,192,255); color: "
                                         "rgb(0,0,96); border: 1px solid rgb(0,0,40);"
                                         " border-radius: 3px; padding: 0px; }"
                                         "QPushButton:hover { border-color: rgb(255,255,255); }"
                                         "QPushButton:pressed { background: rgb(160,160,235); }"));
    return button;
}

} // namespace

// dialogs_ reads services_ in its initializer; this works only because services_ is declared
// before dialogs_ in the class and so is already filled.
KeyChartWindow::KeyChartWindow(ChartServices services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      services_(std::move(services)),
      dialogs_(services_.runDialog ? services_.runDialog : DialogRunner(&runFileDialog))
{
    setObjectName(QLatin1String(key_chart_names::window));
    // A helper window of the organ: closing the organ ends the program, whatever this one says.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("תרשים תוים - קלידון"));
    setLayoutDirection(Qt::LeftToRight);
    // close() therefore deletes the window, so nothing may use a pointer to it after
    // onCloseClicked.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twipsRect(0, 0, 5985, 1785).size());
    // From here on print, showMessage and ask are never empty.
    if (!services_.print)
        services_.print = &PrintOnDefaultPrinter;
    if (!services_.showMessage)
        services_.showMessage = &ShowMessageBox;
    if (!services_.ask)
        services_.ask = &AskYesNoBox;
    if (services_.pdfFolder.isEmpty()) {
        // Not every account has a documents folder; a dialog given a missing folder would
        // start in whatever folder the program was started from.
        const QString documents =
                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // An empty result from writableLocation also fails isDir and falls back to the home
        // folder.
        services_.pdfFolder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }

    // Takes the focus when the chart opens; it lies below the visible part on purpose.
    focusHolder_ = new QPushButton(QLatin1String(key_chart_names::focusHolder), this);
    focusHolder_->setObjectName(QLatin1String(key_chart_names::focusHolder));
    // The top edge at 2400 lies past the window's height of 1785 in the same units, so the button
    // exists and takes focus but is never seen.
    focusHolder_->setGeometry(twipsRect(600, 2400, 255, 255));
    printButton_ = MakeButton(this, key_chart_names::printButton, QStringLiteral("הדפס"),
            QStringLiteral("הדפסת התרשים - לשימוש נוח יותר"), twipsRect(3240, 1520, 975, 220));
    closeButton_ = MakeButton(this, key_chart_names::closeButton, QStringLiteral("סגור"),
            QStringLiteral("חזרה לקלידון"), twipsRect(1920, 1520, 975, 220));
    // Tab runs from the hidden holder to print, then close.
    setTabOrder(focusHolder_, printButton_);
    setTabOrder(printButton_, closeButton_);
    connect(printButton_, &QPushButton::clicked, this, &KeyChartWindow::onPrintClicked);
    connect(closeButton_, &QPushButton::clicked, this, &KeyChartWindow::onCloseClicked);
    focusHolder_->setFocus();
}

void KeyChartWindow::onPrintClicked()
{
    // Any outcome other than Printed counts as a failure and gets the message below.
    const PrintOutcome outcome = services_.print(*this);
    if (outcome == PrintOutcome::Printed)
        return;
    services_.showMessage(this, QStringLiteral("תיתכן בעייה בהדפסה - נסה שוב או בדוק את המדפסת"));
    // Most desktops have no printer at all; a PDF can be printed elsewhere or kept on screen.
    if (outcome == PrintOutcome::NoPrinter)
        offerPdf();
}

void KeyChartWindow::offerPdf()
{
    if (!services_.ask(this, QStringLiteral("לא נמצאה מדפסת. לשמור את התרשים כקובץ PDF?")))
        return;
    DialogSettings settings;
    settings.filter = QStringLiteral("קובץ PDF (*.pdf)");
    // A non-empty folder is given a trailing '/', so "/home/u/Documents" becomes
    // "/home/u/Documents/"; an empty one stays empty.
    settings.initialFolder = services_.pdfFolder.isEmpty() || services_.pdfFolder.endsWith(u'/')
            ? services_.pdfFolder
            : services_.pdfFolder + u'/';
    settings.title = QStringLiteral("שמירת התרשים כקובץ PDF");
    settings.defaultSuffix = QStringLiteral("pdf");
    const Selection selection = dialogs_.chooseFileToSave(this, settings);
    if (selection.cancelled)
        return;
    // The folder and the first chosen name are joined with nothing between them; any further names
    // are ignored.
    const QString path = selection.folder + selection.names.front();
    const ChartPdfWrite written = WriteChartPdf(path);
    // The message shows both the path and the writer's own error text.
    if (!written.ok)
        services_.showMessage(this,
                QStringLiteral("לא ניתן לשמור את התרשים כקובץ PDF (ייתכן שהדיסק מלא או שאין "
                               "הרשאת כתיבה):\n%1\n%2")
                        .arg(shownPath(path), written.error));
}

void KeyChartWindow::onCloseClicked()
{
    close();
}

void KeyChartWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The whole chart is drawn by PaintChart; the buttons, as child widgets, paint over it.
    PaintChart(p);
}

// The buttons take their own presses, so a drag only starts on the background.
void KeyChartWindow::mousePressEvent(QMouseEvent *event)
{
    // The position is in window coordinates; drag_ works out the move from it.
    drag_.press(event->position().toPoint());
    event->accept();
}

void KeyChartWindow::mouseMoveEvent(QMouseEvent *event)
{
    drag_.moveTo(event->position().toPoint());
    event->accept();
}

void KeyChartWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Ends the drag, so isDragging() reports false afterwards.
    drag_.release();
    event->accept();
}

} // namespace kalidon
