#pragma once

#include <QString>

namespace kalidon {

// Names the device lists show for outputs the system does not name: the built-in
// synthesizer, and a device that is no longer listed. Names, not messages: the chosen one is
// kept in the settings and found again by it.
inline QString builtInSynthName()
{
    return QStringLiteral("סינתיסייזר מובנה");
}

inline QString unnamedDevice(int device)
{
    return QStringLiteral("התקן %1").arg(device);
}

} // namespace kalidon
