#pragma once

#include "shell/message_box.h"

#include <QPoint>
#include <QWidget>

#include <functional>

class QPushButton;

namespace kalidon {

// What the notes chart needs to print and to report.
struct ChartServices
{
    // Prints the window; false when there is no printer or printing failed. Unset: the
    // default printer.
    std::function<bool(QWidget &window)> print;
    ShowMessage showMessage;
};

// The notes chart: which computer key plays which organ key, to keep beside the board or
// to print. Frameless, dragged by its background.
class tavkey : public QWidget
{
    Q_OBJECT

public:
    explicit tavkey(ChartServices services, QWidget *parent = nullptr);

    bool isDragging() const { return dragging_; }

    void Command1_Click(); // print
    void Command2_Click(); // close

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ChartServices services_;
    QPushButton *Command1_ = nullptr;
    QPushButton *Command2_ = nullptr;
    QPushButton *Command3_ = nullptr;
    bool dragging_ = false;
    QPoint dragStart_;
};

} // namespace kalidon
