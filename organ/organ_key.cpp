/*
 * Draws one key of the organ and passes pointer events on as signals; the key never sounds a note
 * itself. It holds the Organ read-only, and on each paint it reads the key's pressed state, guide
 * and light from it. White keys show a guide colour first, then their light. Black keys show only
 * a guide colour, never a light. Press, release and move each emit a signal with the key's index,
 * and the receiver decides what to play.
 */
#include "organ/organ_key.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kalidon {

namespace {
// Rest, and any value not listed, falls through to white, which paintWhite treats as the plain
// ivory key.
QColor lightColour(KeyLight light)
{
    switch (light) {
    case KeyLight::Blue:
        return QColor(0, 0, 255);
    case KeyLight::Cyan:
        return QColor(0, 255, 255);
    case KeyLight::Rest:
        break;
    }
    return Qt::white;
}
} // namespace

OrganKey::OrganKey(int index, const Organ &organ, QWidget *parent)
    : QWidget(parent),
      index_(index),
      black_(isBlackKey(index)),
      caption_(keyCaption(index)),
      organ_(organ)
{
    // Only white keys are opaque, because paintWhite fills its whole rectangle first; a black
    // key's rounded outline leaves corners that the parent must paint.
    setAttribute(Qt::WA_OpaquePaintEvent, !black_);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Tracking lets pointerMove fire with no button held; its buttons argument is then empty.
    setMouseTracking(true);
    // Captions such as "[" must not be mirrored as in right-to-left text.
    setLayoutDirection(Qt::LeftToRight);
}

bool OrganKey::isDown() const
{
    return organ_.isPressed(index_);
}

void OrganKey::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Left alone, a lone bracket takes the application's right-to-left direction and mirrors.
    p.setLayoutDirection(Qt::LeftToRight);
    // The guide outranks the light, so a lit white key shows PlayMe or Wrong while either is set.
    const KeyGuide guide = organ_.guide(index_);
    if (black_)
        paintBlack(p, isDown(), guide);
    else if (guide == KeyGuide::PlayMe)
        paintWhite(p, isDown(), playMeColour);
    else if (guide == KeyGuide::Wrong)
        paintWhite(p, isDown(), wrongKeyColour);
    else
        paintWhite(p, isDown(), lightColour(organ_.light(index_)));
}

void OrganKey::paintWhite(QPainter &p, bool down, QColor face)
{
    const QRectF r = QRectF(rect()).adjusted(0.5, 0, -0.5, -0.5);
    p.fillRect(rect(), QColor(40, 28, 24));
    QPainterPath path;
    // The outline starts 4 px above the widget and is clipped there, so only the bottom corners
    // show round.
    path.addRoundedRect(r.adjusted(0, -4, 0, 0), 3, 3);

    // Lit keys keep their colour but still read as ivory at the bottom.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    // Only exact white takes the ivory pair; a light such as blue gets a top 15% lighter than its
    // face.
    const QColor top = face == Qt::white ? QColor(246, 243, 234) : face.lighter(115);
    const QColor bottom = face == Qt::white ? QColor(255, 255, 252) : face;
    g.setColorAt(0, down ? top.darker(112) : top);
    g.setColorAt(0.85, down ? bottom.darker(108) : bottom);
    // Under the face, the last 15% of the height fades to a darker edge, deeper still when
    // pressed.
    g.setColorAt(1, down ? bottom.darker(125) : QColor(214, 208, 196));
    p.fillPath(path, g);
    p.setPen(QPen(QColor(120, 110, 100), 1));
    p.drawPath(path);
    if (down) {
        // Sunken: a shadow along the top where the neighbours now stand higher.
        QLinearGradient s(r.topLeft(), r.topLeft() + QPointF(0, 10));
        s.setColorAt(0, QColor(0, 0, 0, 90));
        s.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(r.adjusted(1, 0, -1, 0), s);
    }
    if (!caption_.isEmpty()) {
        QFont f = font();
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        p.setPen(QColor(128, 128, 128));
        p.drawText(
                r.adjusted(0, 0, 0, down ? -5 : -7), Qt::AlignHCenter | Qt::AlignBottom, caption_);
    }
}

void OrganKey::paintBlack(QPainter &p, bool down, KeyGuide guide)
{
    const QRectF r = QRectF(rect()).adjusted(0.5, 0, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(r.adjusted(0, -3, 0, 0), 2, 2);
    QLinearGradient g(r.topLeft(), r.topRight());
    if (guide == KeyGuide::None) {
        g.setColorAt(0, QColor(20, 20, 22));
        g.setColorAt(0.5, down ? QColor(40, 40, 44) : QColor(62, 62, 68));
        g.setColorAt(1, QColor(16, 16, 18));
    } else {
        // A black key wears the guide's colour whole: a thin edge of it would be missed.
        const QColor face = guide == KeyGuide::PlayMe ? playMeColour : wrongKeyColour;
        g.setColorAt(0, face.darker(down ? 200 : 160));
        g.setColorAt(0.5, down ? face.darker(125) : face);
        g.setColorAt(1, face.darker(down ? 220 : 180));
    }
    p.fillPath(path, g);
    // The bevelled front: long when up, short when pressed in.
    const qreal bevel = down ? 3 : 7;
    // With the key up, the bevel of 7 gives a front band from 7 px to 1 px above the bottom;
    // pressed, the band is only 2 px high.
    QRectF front(r.left() + 1.5, r.bottom() - bevel, r.width() - 3, bevel - 1);
    QLinearGradient fg(front.topLeft(), front.bottomLeft());
    fg.setColorAt(0, QColor(90, 90, 96));
    fg.setColorAt(1, QColor(30, 30, 32));
    p.fillRect(front, fg);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.drawPath(path);
    if (!caption_.isEmpty()) {
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(9);
        p.setFont(f);
        p.setPen(Qt::white);
        // The caption is set just above the bevel, so it moves with the bevel's length.
        p.drawText(r.adjusted(0, 0, 0, -bevel - 1), Qt::AlignHCenter | Qt::AlignBottom, caption_);
    }
}

void OrganKey::mousePressEvent(QMouseEvent *event)
{
    emit pointerDown(index_, event->button());
}

void OrganKey::mouseReleaseEvent(QMouseEvent *event)
{
    // Release and move report global positions, so the receiver can place the pointer even once it
    // has left this key.
    emit pointerUp(index_, event->globalPosition().toPoint(), event->button());
}

void OrganKey::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerMove(index_, event->globalPosition().toPoint(), event->buttons());
}

} // namespace kalidon
