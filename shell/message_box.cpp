#include "shell/message_box.h"

#include <QMessageBox>

namespace kalidon {

void ShowMessageBox(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

void ShowNoticeBox(QWidget *owner, const QString &text)
{
    auto *box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setLayoutDirection(Qt::RightToLeft);
    box->show();
}

} // namespace kalidon
