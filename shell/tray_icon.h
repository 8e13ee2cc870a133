#pragma once

#include <QImage>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>

namespace kalidon {

// The program's icon in the notification area, with its menu ("mApps"): about, run again,
// a line, exit. Shown only where the desktop has a notification area.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    // available: whether the desktop has a notification area now.
    explicit TrayIcon(std::function<bool()> available = &QSystemTrayIcon::isSystemTrayAvailable,
            QObject *parent = nullptr);
    ~TrayIcon() override;

    // Puts the icon into the notification area when there is one; true when it is there.
    bool showIfAvailable();

    bool isShown() const { return icon_.isVisible(); }

    // Takes the icon out of the notification area.
    void remove();

    QSystemTrayIcon &icon() { return icon_; }

    QMenu &menu() { return *menu_; }

signals:
    // A left click on the icon.
    void restoreRequested();
    // The menu's entries; exit comes once the icon is gone from the notification area.
    void creditsRequested();
    void runAgainRequested();
    void exitRequested();

private:
    void onActivated(QSystemTrayIcon::ActivationReason reason);

    std::function<bool()> available_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon icon_;
};

} // namespace kalidon
