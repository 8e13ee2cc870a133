#pragma once

#include <QMenu>

namespace kalidon {

// The organ's right-click menu ("midi_about"): help, a line, minimise, about.
class OrganPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit OrganPopupMenu(QWidget *parent = nullptr);

signals:
    void helpRequested();
    // The same as the organ's minimise button.
    void minimiseRequested();
    void creditsRequested();
};

} // namespace kalidon
