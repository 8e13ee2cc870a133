/*
 * Turns a Qt key event into the organ's key code and typed character. It looks the physical key up
 * in a scan-code table first and falls back to Qt's key and the event's text.
 */
#include "organ/key_codes.h"

#include "common/key_table.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace kalidon {

OrganKeyStroke fromScanCode(quint32 xkbKeycode)
{
    const KeyRow *row = KeyRowOfScanCode(xkbKeycode);
    if (!row)
        return {};
    // A table row whose typed value is zero gives a null character.
    return {row->keyCode, row->typed ? QChar(row->typed) : QChar()};
}

OrganKeyStroke fromQtKey(int qtKey, const QString &text)
{
    // Only text of exactly one character is kept; empty or longer text gives a null character.
    return {KeyCodeOfQtKey(qtKey), text.size() == 1 ? text.front() : QChar()};
}

OrganKeyStroke translateKey(const QKeyEvent &event, bool useScanCode)
{
    if (useScanCode && event.nativeScanCode() != 0) {
        const OrganKeyStroke s = fromScanCode(event.nativeScanCode());
        // A scan code the table does not know falls through to Qt's key instead of returning an
        // unknown key.
        if (s.keyCode != 0)
            return s;
    }
    return fromQtKey(event.key(), event.text());
}

bool platformHasXkbScanCodes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace kalidon
