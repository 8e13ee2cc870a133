#pragma once

#include <QDir>
#include <QString>

namespace kalidon {

// A path inside a Hebrew sentence: a left-to-right mark on each side holds its slashes to it,
// so "/tmp/a.rec" does not come out as "tmp/a.rec/".
inline QString shownPath(const QString &path)
{
    return QChar(0x200E) + QDir::toNativeSeparators(path) + QChar(0x200E);
}

} // namespace kalidon
