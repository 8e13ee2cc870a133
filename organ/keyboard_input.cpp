// The organ window's computer-keyboard and mouse playing.
#include "organ/keyboard.h"
#include "organ/organ_key.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace kalidon {

namespace {
// Keys the organ has no use for still count as strokes (they end a tune); give them codes
// of their own, clear of the virtual-key range.
int strokeCode(const OrganKeyStroke &stroke, const QKeyEvent &event)
{
    return stroke.keyCode != 0 ? stroke.keyCode : 0x10000 + (event.key() & 0xFFFF);
}
} // namespace

bool keyboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && watched == Check1_)
        return Check1_MouseDown();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target || target->window() != this)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Claim every key as typing, so no shortcut or default button takes it first.
        event->accept();
        return true;
    }
    return handleKeyEvent(static_cast<QKeyEvent *>(event));
}

bool keyboard::handleKeyEvent(QKeyEvent *event)
{
    event->accept();
    const OrganKeyStroke stroke = translateKey(*event, useScanCodes_);
    const int code = strokeCode(stroke, *event);
    if (event->type() == QEvent::KeyPress) {
        if (pairReleases_ && releasePairing_.holding()) {
            releaseWait_.stop();
            const auto press = releasePairing_.press(event->nativeScanCode(), event->timestamp());
            if (press.releaseFirst)
                Form_KeyUp(press.releaseFirst->keyCode);
        }
        // Auto-repeated presses count as key-downs; the filter in Form_KeyDown sorts them.
        Form_KeyDown(code);
        if (!stroke.character.isNull())
            Form_KeyPress(stroke.character);
    } else {
        keyReleased(*event, code);
    }
    return true;
}

void keyboard::keyReleased(const QKeyEvent &event, int code)
{
    // The release of a held key's repeat, when Qt saw the repeat's press already queued.
    if (event.isAutoRepeat())
        return;
    if (!pairReleases_) {
        Form_KeyUp(code);
        return;
    }
    if (const auto earlier =
                    releasePairing_.release({event.nativeScanCode(), event.timestamp(), code}))
        Form_KeyUp(earlier->keyCode);
    releaseWait_.start();
}

void keyboard::Form_KeyDown(int keyCode)
{
    const bool repeatingDrum = keyCode > vk::F1 && keyCode < vk::F12;
    if (keyCode == lastKeyCode && lastKeyCode != 0 && !repeatingDrum)
        return;
    lastKeyCode = keyCode;
    controller_.stopTuneForKey();
    currentKey.reset();
    fingerDown = 0;

    if (keyCode >= vk::F1 && keyCode <= vk::F12) {
        const int button = keyCode - vk::F1;
        controller_.strikeDrum(button);
        controller_.releaseDrum(button);
    } else if (keyCode == vk::Space) {
        Command23_->click();
    }
    const int index = organ_.NoteFromKey(keyCode);
    organ_.PressKey(index);
    if (index >= 0)
        keyboardKeys_.insert(index);
}

void keyboard::Form_KeyPress(QChar character)
{
    int index = -1;
    if (character == QLatin1Char('-'))
        index = 58;
    else if (character == QLatin1Char('['))
        index = 59;
    else if (character == QLatin1Char(']'))
        index = 60;
    if (index < 0)
        return;
    organ_.PressKey(index);
    keyboardKeys_.insert(index);
    if (index != 58)
        organ_.setLight(index, KeyLight::Cyan);
}

void keyboard::Form_KeyUp(int keyCode)
{
    lastKeyCode = 0;
    const int index = organ_.NoteFromKey(keyCode);
    organ_.ReleaseKey(index);
    keyboardKeys_.erase(index);
    organ_.restoreLights();
    // The keys typed as characters come up with any key-up, and stop sounding with it.
    for (int typed = 58; typed <= 60; ++typed) {
        organ_.ReleaseKey(typed);
        keyboardKeys_.erase(typed);
    }
}

void keyboard::releaseKeyboardKeys()
{
    // A key held while the window lost the keyboard never gets its key-up.
    releaseWait_.stop();
    releasePairing_.expire();
    for (const int index : keyboardKeys_)
        organ_.ReleaseKey(index);
    keyboardKeys_.clear();
    lastKeyCode = 0;
    organ_.restoreLights();
}

bool keyboard::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::Hide)
        releaseKeyboardKeys();
    return QWidget::event(event);
}

int keyboard::keyAt(QPoint globalPos) const
{
    const auto *key = qobject_cast<const OrganKey *>(childAt(mapFromGlobal(globalPos)));
    return key ? key->index() : -1;
}

void keyboard::keyPointerDown(int index)
{
    controller_.forgetTune();
    organ_.currentChannel = organ_.savedChannel;
    organ_.PressKey(index);
    mouseKeys_.insert(index);
    moveMeter(index);
    keyDragActive_ = true;
}

void keyboard::keyDragOver(int index)
{
    currentKey = index;
    fingerDown = 1;
    keyDragActive_ = false;
}

void keyboard::keyPointerMove(int index)
{
    currentKey = index;
    if (fingerDown != 1)
        return;
    // The first visit of a key in a finger drag only arms it.
    if (!keyArmed[static_cast<std::size_t>(index)]) {
        keyArmed[static_cast<std::size_t>(index)] = true;
        return;
    }
    organ_.currentChannel = organ_.savedChannel;
    moveMeter(index);
    organ_.PressKey(index);
    mouseKeys_.insert(index);
    // Sliding on: the key left behind stops, as under a finger.
    for (int i = 0; i < keyCount; ++i) {
        if (i != index && organ_.isPressed(i)) {
            organ_.ReleaseKey(i);
            mouseKeys_.erase(i);
            keyboardKeys_.erase(i);
        }
    }
}

void keyboard::keyPointerUp(int index)
{
    currentKey = index;
    organ_.ReleaseKey(index);
    mouseKeys_.erase(index);
    fingerDown = 0;
}

void keyboard::keyMouseMoved(QPoint globalPos, Qt::MouseButtons buttons)
{
    const int index = keyAt(globalPos);
    if (keyDragActive_ && buttons != Qt::NoButton) {
        if (index >= 0)
            keyDragOver(index);
        return;
    }
    if (index >= 0)
        keyPointerMove(index);
    else
        backgroundPointerMove(mapFromGlobal(globalPos));
}

void keyboard::keyMouseReleased(QPoint globalPos, Qt::MouseButton button)
{
    keyDragActive_ = false;
    const int index = keyAt(globalPos);
    if (index >= 0)
        keyPointerUp(index);
    else
        backgroundPointerUp(button, globalPos);
    releaseMouseKeys();
}

void keyboard::releaseMouseKeys()
{
    // Whatever the pointer sounded stops with the button, wherever it came up.
    for (const int index : mouseKeys_)
        organ_.ReleaseKey(index);
    mouseKeys_.clear();
}

void keyboard::mousePressEvent(QMouseEvent *event)
{
    // A press a control let through is still that control's: its release goes back to it,
    // so a drag started here would never end.
    const QPoint pos = event->position().toPoint();
    if (!childAt(pos))
        backgroundPointerDown(pos);
}

void keyboard::mouseMoveEvent(QMouseEvent *event)
{
    backgroundPointerMove(event->position().toPoint());
}

void keyboard::mouseReleaseEvent(QMouseEvent *event)
{
    backgroundPointerUp(event->button(), event->globalPosition().toPoint());
    releaseMouseKeys();
}

void keyboard::backgroundPointerDown(QPoint pos)
{
    if (!windowDragging) {
        dragStart = pos;
        windowDragging = true;
    }
    setCursor(Qt::SizeAllCursor);
}

void keyboard::backgroundPointerMove(QPoint pos)
{
    // The window moves under the pointer, so the offset is measured from where it was grabbed.
    if (windowDragging)
        move(this->pos() + (pos - dragStart));
    // Whoever follows the organ (the notes board) is placed on every move over the background.
    emit moved();
}

void keyboard::backgroundPointerUp(Qt::MouseButton button, QPoint globalPos)
{
    if (button == Qt::RightButton && showPopupMenu)
        showPopupMenu(globalPos);
    windowDragging = false;
    unsetCursor();
    const int index = currentKey.value_or(0);
    organ_.ReleaseKey(index);
    keyboardKeys_.erase(index);
    fingerDown = 0;
}

} // namespace kalidon
