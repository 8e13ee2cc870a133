#pragma once

#include <QGroupBox>

#include <array>

class QLabel;
class QRadioButton;
class QSettings;

namespace kalidon {

// The "display" section of the advanced options: the size of every Kalidon window, 100, 150
// or 200 %. Qt takes a window size only as the program starts, so a choice is remembered at
// once and shown from the next start; the section says so. A size whose organ would not fit
// this screen is offered greyed.
class DisplaySizePanel : public QGroupBox
{
    Q_OBJECT

public:
    // inEffect: the size this run shows; available: the screen's room (logical pixels),
    // empty for the primary screen's.
    DisplaySizePanel(
            QSettings &settings, int inEffect, QSize available = {}, QWidget *parent = nullptr);

    QRadioButton *choice(int i) const { return choices_.at(static_cast<std::size_t>(i)); }

    QLabel *note() const { return note_; }

    void choose(int percent);

private:
    void showNote();

    QSettings &settings_;
    int inEffect_;
    int chosen_;
    std::array<QRadioButton *, 3> choices_{};
    QLabel *note_ = nullptr;
};

} // namespace kalidon
