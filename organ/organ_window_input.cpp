// The organ window's mouse events, translated into plain calls on the playing rules (the keys
// go through OrganKeyboard); dragging the window by its background.
#include "organ/organ_key.h"
#include "organ/organ_keyboard.h"
#include "organ/organ_window.h"

#include <QCheckBox>
#include <QMouseEvent>

namespace kalidon {

bool OrganWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == repeatBox_)
        return onRepeatBoxPressed();
    return false;
}

void OrganWindow::keyDown(int keyCode)
{
    playing_.keyDown(keyCode);
}

void OrganWindow::characterTyped(QChar character)
{
    playing_.typed(character);
}

void OrganWindow::keyUp(int keyCode)
{
    playing_.keyUp(keyCode);
}

bool OrganWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        keyboard_->releaseHeldKeys();
    return QWidget::event(event);
}

int OrganWindow::keyAt(QPoint globalPos) const
{
    const auto *key = qobject_cast<const OrganKey *>(childAt(mapFromGlobal(globalPos)));
    return key ? key->index() : -1;
}

void OrganWindow::keyMouseMoved(QPoint globalPos, Qt::MouseButtons buttons)
{
    restSymbolLooks();
    if (!playing_.pointerMove(keyAt(globalPos), buttons != Qt::NoButton))
        backgroundPointerMove(mapFromGlobal(globalPos));
}

void OrganWindow::keyMouseReleased(QPoint globalPos, Qt::MouseButton button)
{
    if (!playing_.pointerUp(keyAt(globalPos)))
        backgroundPointerUp(button, globalPos);
    playing_.releasePointerKeys();
}

void OrganWindow::mousePressEvent(QMouseEvent *event)
{
    // A press a control let through is still that control's: its release goes back to it,
    // so a drag started here would never end.
    const QPoint pos = event->position().toPoint();
    if (!childAt(pos))
        backgroundPointerDown(pos);
}

void OrganWindow::mouseMoveEvent(QMouseEvent *event)
{
    backgroundPointerMove(event->position().toPoint());
}

void OrganWindow::mouseReleaseEvent(QMouseEvent *event)
{
    backgroundPointerUp(event->button(), event->globalPosition().toPoint());
    playing_.releasePointerKeys();
}

void OrganWindow::backgroundPointerDown(QPoint pos)
{
    drag_.press(pos);
}

void OrganWindow::backgroundPointerMove(QPoint pos)
{
    restLinkLooks();
    drag_.moveTo(pos);
    // Whoever follows the organ (the notes board) is placed on every move over the background.
    emit moved();
}

void OrganWindow::backgroundPointerUp(Qt::MouseButton button, QPoint globalPos)
{
    if (button == Qt::RightButton)
        emit popupMenuRequested(globalPos);
    drag_.release();
    playing_.backgroundUp();
}

} // namespace kalidon
