#pragma once

class QCoreApplication;

namespace kalidon {

// Gives Qt's own texts (file dialogs, OK and Cancel, file sizes and dates) in Hebrew,
// whatever the user's locale: Kalidon speaks only Hebrew. False when Qt's Hebrew translation
// is not installed; those texts then stay English.
bool InstallQtHebrew(QCoreApplication &app);

} // namespace kalidon
