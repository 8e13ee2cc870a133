#pragma once

#include <QString>

namespace kalidon {

// The mixer's and the options window's controls by what they do; each keeps the name it
// always had as its objectName, so scripts and tests find it.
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

namespace options_names {
inline const QString window = QStringLiteral("more");
inline const QString title = QStringLiteral("Label3");
inline const QString options[3] = {
        QStringLiteral("Check1"), QStringLiteral("Check2"), QStringLiteral("Check3")};
inline const QString optionTexts[3][2] = {{QStringLiteral("Label1"), QStringLiteral("Label2")},
        {QStringLiteral("Label4"), QStringLiteral("Label5")},
        {QStringLiteral("Label6"), QStringLiteral("Label7")}};
inline const QString devices = QStringLiteral("List1");
inline const QString changeDevice = QStringLiteral("Command2");
inline const QString back = QStringLiteral("Command1");
inline const QString allNotesOff = QStringLiteral("Command3");
inline const QString midiInputs = QStringLiteral("midiInputs");
inline const QString midiInputsLabel = QStringLiteral("midiInputsLabel");
} // namespace options_names

} // namespace kalidon
