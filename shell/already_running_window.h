#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace kalidon {

// Told to a second start while Kalidon runs: where the running one's icon is. Whichever way
// it closes, the program that showed it ends; the running one is not disturbed.
class AlreadyRunningWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AlreadyRunningWindow(QWidget *parent = nullptr);

    QPushButton *okButton() const { return ok_; }

    // The corner of a screen with the task bar, the icon ringed.
    static QImage TrayCornerPicture();

private:
    QPushButton *ok_ = nullptr;
};

} // namespace kalidon
