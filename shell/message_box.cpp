/*
 * Shows three right-to-left boxes titled with the program's name: a modal warning, a warning that
 * returns at once and deletes itself when closed, and a yes-or-no question.
 */
#include "shell/message_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace kalidon {

void ShowMessageBox(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box.setLayoutDirection(Qt::RightToLeft);
    box.exec();
}

void ShowNoticeBox(QWidget *owner, const QString &text)
{
    // Made on the heap because the function returns before the box closes; WA_DeleteOnClose frees
    // it.
    auto *box = new QMessageBox(
            QMessageBox::Warning, QStringLiteral("קלידון"), text, QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setLayoutDirection(Qt::RightToLeft);
    box->show();
}

bool AskYesNoBox(QWidget *owner, const QString &question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("קלידון"), question,
            QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("YesNoQuestion"));
    box.setLayoutDirection(Qt::RightToLeft);
    QPushButton *yes = box.addButton(QStringLiteral("כן"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("לא"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape, or closing the box, counts as this button.
    box.setEscapeButton(no);
    box.exec();
    // Any answer other than yes gives false.
    return box.clickedButton() == yes;
}

} // namespace kalidon
