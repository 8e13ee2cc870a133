#pragma once

#include "shell/message_box.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QPushButton;

namespace kalidon {

// What the key chart needs to print and to report.
struct ChartServices
{
    // Prints the window; false when there is no printer or printing failed. Unset: the
    // default printer.
    std::function<bool(QWidget &window)> print;
    ShowMessage showMessage;
};

// The key chart: which computer key plays which organ key, to keep beside the notes board
// or to print. Frameless, dragged by its background.
class KeyChartWindow : public QWidget
{
    Q_OBJECT

public:
    explicit KeyChartWindow(ChartServices services, QWidget *parent = nullptr);

    bool isDragging() const { return dragging_; }

    void onPrintClicked();
    void onCloseClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ChartServices services_;
    QPushButton *printButton_ = nullptr;
    QPushButton *closeButton_ = nullptr;
    QPushButton *focusHolder_ = nullptr;
    bool dragging_ = false;
    QPoint dragStart_;
};

} // namespace kalidon
