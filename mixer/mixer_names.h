#pragma once

#include <QString>

namespace kalidon {

// The mixer's controls by what they do; each keeps the name it always had as its
// objectName, so scripts and tests find it.
namespace mixer_names {
inline const QString window = QStringLiteral("main");
inline const QString instruments = QStringLiteral("lst_sound_list");
inline const QString instrumentsTitle = QStringLiteral("Label2");
inline const QString mute = QStringLiteral("Command2");
inline const QString close = QStringLiteral("Command3");
inline const QString keyStrip = QStringLiteral("Picture1");
inline const QString keyStripTitle = QStringLiteral("Label3");
inline const QString bender = QStringLiteral("Bender");
inline const QString benderTitle = QStringLiteral("Label4");
inline const QString devices = QStringLiteral("List1");
inline const QString devicesTitle = QStringLiteral("Label1");
inline const QString play = QStringLiteral("Command1");
} // namespace mixer_names

} // namespace kalidon
