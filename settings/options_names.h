#pragma once

#include <QString>

namespace kalidon {

// The advanced options window's controls by what they do; each keeps the name it always had
// as its objectName, so scripts and tests find it.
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
inline const QString displaySection = QStringLiteral("displaySection");
inline const QString displaySizes[3] = {QStringLiteral("displaySize100"),
        QStringLiteral("displaySize150"), QStringLiteral("displaySize200")};
inline const QString displayNote = QStringLiteral("displayNote");
} // namespace options_names

} // namespace kalidon
