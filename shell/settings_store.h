#pragma once

#include <QString>

#include <memory>

class QSettings;

namespace kalidon {

// The per-user settings (organisation and application "Kalidon"), opened only when what
// holds their name is a regular file or nothing: QSettings would block for ever opening a
// pipe, and would write over whatever is there. Anything else (a pipe, a folder, a device)
// is looked at with stat alone and left as it is; the run then uses the defaults, kept in
// memory only.
struct SettingsStore
{
    std::unique_ptr<QSettings> settings;
    // Empty when the file is used; else what is in its place, for the window (Hebrew) and
    // for the terminal.
    QString problem;
    QString terminalProblem;
};

// fileName: the settings file; empty for the user's own (see README).
SettingsStore OpenSettings(const QString &fileName = {});

// The user's settings file.
QString UserSettingsFile();

} // namespace kalidon
