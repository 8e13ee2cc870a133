#pragma once

#include "recording/save_load.h"
#include "shell/file_dialogs.h"

#include <QString>

class QWidget;

namespace kalidon {

class Recorder;

// The save button: asks for a name in the program folder, then writes the recording there.
// A cancel writes nothing; a failure is told through the recorder's reporter.
SaveResult saveRecording(
        FileDialogs &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder);

// The load button: one existing file the user picks becomes the current playback file.
// Several files, a name that names no file, or a cancel leave it as it was; false then.
bool loadRecording(
        FileDialogs &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder);

} // namespace kalidon
