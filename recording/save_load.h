#pragma once

#include "recording/module5.h"

#include <QString>

class QWidget;

namespace kalidon {

class Recorder;

inline const QString recordingFilter = QStringLiteral("קובץ ניגון - קלידון (*.rec)");
inline const QString recordingSuffix = QStringLiteral(".rec");

// Save: the working recording copied to a name the user chooses (Command30).
struct SaveResult
{
    bool cancelled = true;
    bool written = false;
    QString target;
    QString error;
};

// Writes the recording the program holds (the working file's content, then one more CR LF),
// so a working file that could not be written loses nothing here. Before any recording in
// this run, the working file left by an earlier run is copied. A failure is told through
// the recorder's reporter.
SaveResult saveRecording(
        Module5 &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder);

// Load: one existing file the user picks becomes the current playback file (Command31).
// Several files, a name that names no file, or a cancel leave it as it was; false then.
bool loadRecording(
        Module5 &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder);

// The chosen name with ".rec" added, unless it already ends in it (in any letter case).
QString recordingSaveTarget(const Selection &selection);

// The working file as it is, then one more CR LF; a single CR LF when it cannot be read.
bool copyRecording(const QString &workingFile,
        const QString &target,
        QString *error,
        QString *reason = nullptr);

} // namespace kalidon
