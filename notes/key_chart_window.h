#pragma once

#include "notes/print_window.h"
#include "shell/file_dialogs.h"
#include "shell/message_box.h"
#include "shell/window_drag.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QPushButton;

namespace kalidon {

// What the key chart needs to print, to save and to report. Unset members get the real
// ones.
struct ChartServices
{
    // Prints the window. Unset: the default printer.
    std::function<PrintOutcome(QWidget &window)> print;
    ShowMessage showMessage;
    // Whether to save the chart as a PDF when there is no printer.
    AskYesNo ask;
    // Shows the PDF save dialog. Unset: the real one. The chart keeps its own last path, so
    // the organ's recording and notes dialogs start where they always did.
    DialogRunner runDialog;
    // Where the PDF save dialog starts. Unset: the user's documents folder, or home.
    QString pdfFolder;
};

// The key chart: which computer key plays which organ key, to keep beside the notes board
// or to print. Frameless, dragged by its background.
class KeyChartWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KeyChartWindow(ChartServices services, QWidget *parent = nullptr);

    bool isDragging() const { return drag_.active(); }

    void onPrintClicked();
    void onCloseClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void offerPdf();

    ChartServices services_;
    FileDialogs dialogs_;
    QPushButton *printButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *focusHolder_ = nullptr;
    WindowDrag drag_{*this};
};

} // namespace kalidon
