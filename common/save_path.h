#pragma once

#include <QLatin1Char>
#include <QString>

namespace kalidon {

// The file a save really writes: the path, then "." and the suffix unless it already ends
// in them (in any letter case).
inline QString savePathWithSuffix(const QString &path, const QString &suffix)
{
    if (suffix.isEmpty() || path.isEmpty())
        return path;
    const QString ending = QLatin1Char('.') + suffix;
    return path.endsWith(ending, Qt::CaseInsensitive) ? path : path + ending;
}

} // namespace kalidon
