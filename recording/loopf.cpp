/*
 * A modal right-to-left dialog whose scroll bar picks a play count from 1 to 5, shown in a bold
 * label, plus a mouse-press handler for the repeat box that asks for that count only when ticking
 * it.
 */
#include "recording/loopf.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kalidon {

loopf::loopf(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("loopf"));
    setWindowTitle(QStringLiteral("קלידון"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);

    Label2_ = new QLabel(QStringLiteral("קבע מספר פעמים להשמעת ההקלטה"), this);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Label2_->setAlignment(Qt::AlignCenter);

    HScroll1_ = new QScrollBar(Qt::Horizontal, this);
    HScroll1_->setObjectName(QStringLiteral("HScroll1"));
    HScroll1_->setRange(1, 5);
    HScroll1_->setPageStep(1);
    HScroll1_->setValue(1);

    Label1_ = new QLabel(QStringLiteral("1"), this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);
    QFont big = Label1_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    Label1_->setFont(big);

    Command1_ = new QPushButton(QStringLiteral("אישור"), this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setDefault(true);

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label2_);
    column->addWidget(HScroll1_);
    column->addWidget(Label1_);
    column->addWidget(Command1_, 0, Qt::AlignHCenter);
    setFixedSize(sizeHint().expandedTo(QSize(280, 0)));

    // Keeps Label1_ in step with the bar; the label starts at "1" to match the bar's first value.
    connect(HScroll1_, &QScrollBar::valueChanged, this, &loopf::HScroll1_Change);
    connect(Command1_, &QPushButton::clicked, this, &QDialog::accept);
}

int loopf::value() const
{
    return HScroll1_->value();
}

int loopf::ask()
{
    // The exec result is ignored, so closing the window without OK still yields the bar's current
    // value.
    exec();
    return value();
}

void loopf::HScroll1_Change(int value)
{
    Label1_->setText(QString::number(value));
}

bool Check1_MouseDown(bool ticked, const std::function<int()> &askCount, int &numofloop)
{
    // For a ticked box the press is left to the box's own click, which unticks it, and numofloop
    // is not touched.
    if (ticked)
        return false;
    // askCount runs before the box is ticked; whatever it returns, even after a close, becomes
    // numofloop, and the answer is true.
    numofloop = askCount();
    return true;
}

} // namespace kalidon
