#pragma once

#include <QChar>

class QKeyEvent;

namespace kalidon {

// A key event as the organ reads it: the Windows virtual-key code of the physical key, and
// the character that key types on a US layout (for "-", "[" and "]").
struct OrganKeyStroke
{
    int keyCode = 0; // 0: a key the organ does not know
    QChar character;
};

// Prefers the physical key (XKB keycode, as X11 and Wayland give it), so the organ plays the
// same whatever keyboard layout is active; falls back to Qt's key when there is none.
OrganKeyStroke translateKey(const QKeyEvent &event, bool useScanCode);

// XKB keycode (evdev code + 8) to key code and the character the key types on a US layout.
OrganKeyStroke fromScanCode(quint32 xkbKeycode);
// The fallback: Qt::Key and the text the event typed.
OrganKeyStroke fromQtKey(int qtKey, const QString &text);

// Whether this platform's scan codes are XKB keycodes.
bool platformHasXkbScanCodes();

} // namespace kalidon
