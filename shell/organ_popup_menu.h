#pragma once

#include <QMenu>

#include <functional>

namespace kalidon {

// What the organ's right-click menu offers.
struct OrganMenuActions
{
    std::function<void()> showHelp;
    // The same as the organ's minimise button.
    std::function<void()> minimise;
    std::function<void()> showCredits;
};

// The organ's right-click menu ("midi_about"): help, a line, minimise, about.
class OrganPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit OrganPopupMenu(OrganMenuActions actions, QWidget *parent = nullptr);
};

} // namespace kalidon
