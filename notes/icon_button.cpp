/*
 * Draws a button as its picture, centred and shifted by one pixel while pressed, with a light glow
 * while hovered; with a null picture it draws a rounded face with its text instead. Enter and
 * leave events set hovered_ and ask for a repaint.
 */
#include "notes/icon_button.h"

#include <QPainter>

namespace kalidon {

IconButton::IconButton(const QPixmap &picture, const QString &fallbackCaption, QWidget *parent)
    : QAbstractButton(parent),
      picture_(picture)
{
    setText(fallbackCaption);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void IconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!picture_.isNull()) {
        // Centred by its size in the window's pixels, whatever the density it was drawn at.
        const QSize size = picture_.deviceIndependentSize().toSize();
        const QPoint at((width() - size.width()) / 2, (height() - size.height()) / 2);
        p.drawPixmap(at + (isDown() ? QPoint(1, 1) : QPoint()), picture_);
        if (hovered_) {
            // A soft glow tells the picture can be clicked without a frame around it.
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 48));
            p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        }
        return;
    }
    // Insetting by 1.5 puts the 1-pixel pen on whole pixels just inside the widget's edge.
    const QRectF face = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(QPen(QColor(0, 0, 96), 1));
    p.setBrush(hovered_ ? QColor(224, 224, 255) : QColor(192, 192, 255));
    p.drawRoundedRect(face, 5, 5);
    QFont f = font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 192));
    p.drawText(face, Qt::AlignCenter, text());
}

void IconButton::enterEvent(QEnterEvent *event)
{
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void IconButton::leaveEvent(QEvent *event)
{
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace kalidon
