#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace kalidon {


// What the notification icon and its menu do.
struct TrayActions
{
    // A left click on the icon.
    std::function<void()> restore;
    // The menu's entries; exit runs once the icon is gone from the notification area.
    std::function<void()> showCredits;
    std::function<void()> runAgain;
    std::function<void()> exit;
};

// The program's icon in the notification area, with its menu ("mApps"): about, run again,
// a line, exit. Shown only where the desktop has a notification area.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // available: whether the desktop has a notification area now.
    explicit TrayIcon(TrayActions actions,
            std::function<bool()> available = &QSystemTrayIcon::isSystemTrayAvailable,
            QObject *parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon into the notification area when there is one; true when it is there.
    bool showIfAvailable();

    bool isShown() const { return icon_.isVisible(); }

    // Takes the icon out of the notification area.
    void remove();

    QSystemTrayIcon &icon() { return icon_; }

    QMenu &menu() { return *menu_; }

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    TrayActions actions_;
    std::function<bool()> available_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon icon_;
};

} // namespace kalidon
