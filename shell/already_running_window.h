#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace kalidon {

// Told to a second start while Kalidon runs: where the running one is. Whichever way it
// closes, the program that showed it ends.
class AlreadyRunningWindow : public QDialog
{
    Q_OBJECT

public:
    // Where the user finds the running organ: its icon in the notification area, or, on a
    // desktop without one, on the screen (brought to the front, or in the task bar).
    enum class Where { TrayIcon, BroughtToFront, OnScreen };

    explicit AlreadyRunningWindow(Where where = Where::TrayIcon, QWidget *parent = nullptr);

    QPushButton *okButton() const { return ok_; }

    // The corner of a screen with the task bar, the icon ringed.
    static QImage TrayCornerPicture();

private:
    QPushButton *ok_ = nullptr;
};

} // namespace kalidon
