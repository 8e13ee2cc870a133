#include "shell/organ_popup_menu.h"

namespace kalidon {

OrganPopupMenu::OrganPopupMenu(OrganMenuActions actions, QWidget *parent)
    : QMenu(QStringLiteral("menu"), parent)
{
    setObjectName(QStringLiteral("midi_about"));
    auto add = [this](const char *name, const QString &caption, std::function<void()> run) {
        QAction *action = addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [run = std::move(run)] {
            if (run)
                run();
        });
    };
    add("help1", QStringLiteral("עזרה"), std::move(actions.showHelp));
    addSeparator()->setObjectName(QStringLiteral("kv"));
    add("minz", QStringLiteral("מזער"), std::move(actions.minimise));
    add("Midi_Piano", QStringLiteral("אודות קלידון"), std::move(actions.showCredits));
}

} // namespace kalidon
