// The organ window's key and mouse events, translated into plain calls on the playing rules;
// dragging the window by its background.
#include "common/key_table.h"
#include "organ/key_codes.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace kalidon {

namespace {
// Keys the organ has no use for still count as strokes (they end a tune); give them codes
// of their own, clear of the virtual-key range.
int strokeCode(const OrganKeyStroke &stroke, const QKeyEvent &event)
{
    return stroke.keyCode != 0 ? stroke.keyCode : 0x10000 + (event.key() & 0xFFFF);
}

// A key that sounds a note or a drum; the keys that steer a window (arrows, Tab, Enter, Esc,
// space) are not among them.
bool playsTheOrgan(const OrganKeyStroke &stroke)
{
    return OrganKeyOfKeyCode(stroke.keyCode) >= 0
            || (stroke.keyCode >= vk::F1 && stroke.keyCode <= vk::F12)
            || OrganKeyOfTyped(stroke.character.unicode()) >= 0;
}

// Where the user types text, every key is the text's.
bool editsText(const QWidget *w)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(w))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        return !plain->isReadOnly();
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox *>(w) != nullptr;
}
} // namespace

bool OrganWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == repeatBox_)
        return onRepeatBoxPressed();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    if (target->window() != this) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = strokeCode(translateKey(*key, useScanCodes_), *key);
        // A key that plays ends where it began, even if a text took the keyboard meanwhile.
        if (type == QEvent::KeyRelease && heldElsewhere_.contains(code)) {
            if (!key->isAutoRepeat())
                heldElsewhere_.remove(code);
            return handleKeyEvent(key);
        }
        // The organ's other windows play it too, with the keys that sound notes only, so
        // their own keys (the mixer's arrows, Enter, Esc) keep their meaning.
        if (!playsFromWindow(target, *key))
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (type == QEvent::KeyPress)
            heldElsewhere_.insert(code);
        return handleKeyEvent(key);
    }
    if (type == QEvent::ShortcutOverride) {
        // Claim every key as typing, so no shortcut or default button takes it first.
        event->accept();
        return true;
    }
    return handleKeyEvent(static_cast<QKeyEvent *>(event));
}

bool OrganWindow::playsFromWindow(const QWidget *target, const QKeyEvent &event) const
{
    const QWidget *window = target->window();
    // A file dialog and a question wait for their own answer; a text takes its letters.
    if (qobject_cast<const QFileDialog *>(window) || qobject_cast<const QMessageBox *>(window))
        return false;
    if (editsText(target) || editsText(QApplication::focusWidget()))
        return false;
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return playsTheOrgan(translateKey(event, useScanCodes_));
}

bool OrganWindow::handleKeyEvent(QKeyEvent *event)
{
    event->accept();
    const OrganKeyStroke stroke = translateKey(*event, useScanCodes_);
    const int code = strokeCode(stroke, *event);
    if (event->type() == QEvent::KeyPress)
        playing_.pressed(code, stroke.character, event->nativeScanCode(), event->timestamp());
    // The release of a held key's repeat, when Qt saw the repeat's press already queued.
    else if (!event->isAutoRepeat())
        playing_.released(code, event->nativeScanCode(), event->timestamp());
    return true;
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

void OrganWindow::releaseKeyboardKeys()
{
    heldElsewhere_.clear();
    // A key held while the window lost the keyboard never gets its key-up.
    playing_.focusLost();
}

bool OrganWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        releaseKeyboardKeys();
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
    if (!windowDragging_) {
        dragStart_ = pos;
        windowDragging_ = true;
    }
    setCursor(Qt::SizeAllCursor);
}

void OrganWindow::backgroundPointerMove(QPoint pos)
{
    restLinkLooks();
    // The window moves under the pointer, so the offset is measured from where it was grabbed.
    if (windowDragging_)
        move(this->pos() + (pos - dragStart_));
    // Whoever follows the organ (the notes board) is placed on every move over the background.
    emit moved();
}

void OrganWindow::backgroundPointerUp(Qt::MouseButton button, QPoint globalPos)
{
    if (button == Qt::RightButton)
        emit popupMenuRequested(globalPos);
    windowDragging_ = false;
    unsetCursor();
    playing_.backgroundUp();
}

} // namespace kalidon
