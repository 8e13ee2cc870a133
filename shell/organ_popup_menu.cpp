/*
 * Builds the right-click menu as help, a separator, minimise and about. Each action's triggered
 * signal is connected straight to one of the menu's own signals, so choosing an item only emits
 * that signal.
 */
#include "shell/organ_popup_menu.h"

namespace kalidon {

OrganPopupMenu::OrganPopupMenu(QWidget *parent) : QMenu(QStringLiteral("menu"), parent)
{
    setObjectName(QStringLiteral("midi_about"));
    auto add = [this](const char *name, const QString &caption, void (OrganPopupMenu::*request)()) {
        QAction *action = addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, request);
    };
    add("help1", QStringLiteral("עזרה"), &OrganPopupMenu::helpRequested);
    addSeparator()->setObjectName(QStringLiteral("kv"));
    add("minz", QStringLiteral("מזער"), &OrganPopupMenu::minimiseRequested);
    add("Midi_Piano", QStringLiteral("אודות קלידון"), &OrganPopupMenu::creditsRequested);
}

} // namespace kalidon
