/*
 * Wraps a QSystemTrayIcon and its own menu, turning menu entries and a left click into signals.
 * showIfAvailable asks available_ afresh on each call.
 */
#include "shell/tray_icon.h"

#include "shell/kalidon_icon.h"

#include <QPainter>

namespace kalidon {

TrayIcon::TrayIcon(std::function<bool()> available, QObject *parent)
    : QObject(parent),
      available_(std::move(available)),
      menu_(std::make_unique<QMenu>())
{
    setObjectName(QStringLiteral("tray"));
    icon_.setIcon(QIcon(QPixmap::fromImage(DrawProgramIcon())));
    icon_.setToolTip(QStringLiteral("קלידון גירסה 4.0"));

    menu_->setObjectName(QStringLiteral("mApps"));
    auto add = [this](const char *name, const QString &caption) {
        QAction *action = menu_->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    connect(add("mabout", QStringLiteral("&אודות")), &QAction::triggered, this,
            &TrayIcon::creditsRequested);
    connect(add("mopenprog", QStringLiteral("&הפעל התוכנה")), &QAction::triggered, this,
            &TrayIcon::runAgainRequested);
    menu_->addSeparator()->setObjectName(QStringLiteral("mAracizgi"));
    connect(add("mPopExit", QStringLiteral("&יציאה")), &QAction::triggered, this, [this] {
        // Gone from the notification area before anything else ends.
        remove();
        emit exitRequested();
    });
    icon_.setContextMenu(menu_.get());
    connect(&icon_, &QSystemTrayIcon::activated, this, &TrayIcon::onActivated);
}

TrayIcon::~TrayIcon()
{
    remove();
}

bool TrayIcon::showIfAvailable()
{
    // An empty function or a false answer leaves the icon as it was. The result reports
    // visibility, so an icon shown earlier still returns true.
    if (available_ && available_())
        icon_.show();
    return icon_.isVisible();
}

void TrayIcon::remove()
{
    icon_.hide();
}

void TrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Double and middle clicks are ignored.
    if (reason == QSystemTrayIcon::Trigger)
        emit restoreRequested();
}

} // namespace kalidon
