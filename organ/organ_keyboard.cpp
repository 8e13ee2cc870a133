#include "organ/organ_keyboard.h"

#include "common/key_table.h"
#include "organ/key_codes.h"
#include "organ/key_repeat.h"
#include "organ/playing_rules.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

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

OrganKeyboard::OrganKeyboard(QWidget &organ, PlayingRules &playing)
    : QObject(&organ),
      organ_(organ),
      playing_(playing),
      useScanCodes_(platformHasXkbScanCodes())
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        playing_.setPairReleases(!requestDetectableAutoRepeat());
    // Key preview: every key event for the organ or its controls comes here first.
    qApp->installEventFilter(this);
    // Keys held in another of the program's windows are let go when it loses the keyboard,
    // as the organ's own are.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &OrganKeyboard::releaseHeldKeys);
}

OrganKeyboard::~OrganKeyboard()
{
    qApp->removeEventFilter(this);
}

bool OrganKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *target = qobject_cast<QWidget *>(watched);
    if (!target)
        return false;
    if (target->window() != &organ_) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int code = strokeCode(translateKey(*key, useScanCodes_), *key);
        // A key that plays ends where it began, even if a text took the keyboard meanwhile.
        if (type == QEvent::KeyRelease && heldElsewhere_.contains(code)) {
            if (!key->isAutoRepeat())
                heldElsewhere_.remove(code);
            return play(key);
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
        return play(key);
    }
    if (type == QEvent::ShortcutOverride) {
        // Claim every key as typing, so no shortcut or default button takes it first.
        event->accept();
        return true;
    }
    return play(static_cast<QKeyEvent *>(event));
}

bool OrganKeyboard::playsFromWindow(const QWidget *target, const QKeyEvent &event) const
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

bool OrganKeyboard::play(QKeyEvent *event)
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

void OrganKeyboard::releaseHeldKeys()
{
    heldElsewhere_.clear();
    // A key held while the window lost the keyboard never gets its key-up.
    playing_.focusLost();
}

} // namespace kalidon
