#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollBar;

namespace kalidon {

// The repeat-count dialog: how many times in a row a recording plays (1..5). Hidden, never
// destroyed, when closed, so it opens on the last count chosen.
class RepeatCountDialog : public QDialog
{
    Q_OBJECT

public:
    explicit RepeatCountDialog(QWidget *parent = nullptr);

    int value() const;
    // Shown modally until its OK button (or the window's own close) hides it; the count then.
    int ask();

private:
    void showCount(int value);

    QLabel *prompt_ = nullptr;
    QScrollBar *countBar_ = nullptr;
    QLabel *countLabel_ = nullptr;
    QPushButton *okButton_ = nullptr;
};

} // namespace kalidon
