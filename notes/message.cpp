/*
 * Shows a modal right-to-left warning box with a single OK button and waits until it closes.
 */
#include "notes/message.h"

#include <QMessageBox>

namespace kalidon {

void ShowMessageBox(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

} // namespace kalidon
