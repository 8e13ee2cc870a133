#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;
class QScrollBar;

namespace kalidon {

// The repeat-count dialog: how many times in a row a recording plays (1..5). Hidden, never
// destroyed, when closed, so it opens on the last count chosen.
class loopf : public QDialog
{
    Q_OBJECT

public:
    explicit loopf(QWidget *parent = nullptr);

    int value() const;
    // Shown modally until Command1 (or the window's own close) hides it; the count then.
    int ask();

private:
    void HScroll1_Change(int value);

    QLabel *Label2_ = nullptr;
    QScrollBar *HScroll1_ = nullptr;
    QLabel *Label1_ = nullptr;
    QPushButton *Command1_ = nullptr;
};

// Mouse button pressed on the repeat box Check1. Unticked: asks for the count, sets
// numofloop and answers true (tick the box, and let the press go no further). Ticked: answers
// false and the box's own click unticks it.
bool Check1_MouseDown(bool ticked, const std::function<int()> &askCount, int &numofloop);

} // namespace kalidon
