/*
 * Builds a modal right-to-left dialog in which a horizontal scroll bar picks a play count from 1
 * to 5, a bold label shows the bar's value, and an OK button accepts. ask() runs the dialog and
 * then reads the bar, so the answer is whatever count the bar holds when the dialog closes,
 * however it closes.
 */
#include "organ/repeat_count_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kalidon {

RepeatCountDialog::RepeatCountDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("loopf"));
    setWindowTitle(QStringLiteral("קלידון"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    prompt_ = new QLabel(QStringLiteral("קבע מספר פעמים להשמעת ההקלטה"), this);
    prompt_->setObjectName(QStringLiteral("Label2"));
    prompt_->setAlignment(Qt::AlignCenter);

    countBar_ = new QScrollBar(Qt::Horizontal, this);
    countBar_->setObjectName(QStringLiteral("HScroll1"));
    // With a page step of 1, a click in the trough moves one count, as the arrows do, and the
    // range keeps the label between 1 and 5.
    countBar_->setRange(1, 5);
    countBar_->setPageStep(1);
    countBar_->setValue(1);

    countLabel_ = new QLabel(QStringLiteral("1"), this);
    countLabel_->setObjectName(QStringLiteral("Label1"));
    countLabel_->setAlignment(Qt::AlignCenter);
    QFont big = countLabel_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    countLabel_->setFont(big);

    okButton_ = new QPushButton(QStringLiteral("אישור"), this);
    okButton_->setObjectName(QStringLiteral("Command1"));
    okButton_->setDefault(true);

    auto *column = new QVBoxLayout(this);
    column->addWidget(prompt_);
    column->addWidget(countBar_);
    column->addWidget(countLabel_);
    column->addWidget(okButton_, 0, Qt::AlignHCenter);
    // The height is fixed to the layout's hint and the width is at least 280 pixels, so the dialog
    // cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));

    connect(countBar_, &QScrollBar::valueChanged, this, &RepeatCountDialog::showCount);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
}

int RepeatCountDialog::value() const
{
    return countBar_->value();
}

int RepeatCountDialog::ask()
{
    // exec's result is ignored, so OK and closing the window both return the bar's current value.
    exec();
    return value();
}

void RepeatCountDialog::showCount(int value)
{
    countLabel_->setText(QString::number(value));
}

} // namespace kalidon
