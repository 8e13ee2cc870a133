#pragma once

#include "recording/save_load.h"
#include "shell/file_dialogs.h"

#include <QString>

class QWidget;

namespace kalidon {

class Organ;
class Recorder;
class SoundExport;

// The file types the recorder's dialogs offer.
inline const QString recordingFilter = QStringLiteral("קובץ ניגון - קלידון (*.rec)");
inline const QString midiFileFilter = QStringLiteral("קובץ MIDI (*.mid)");

// A MIDI file made now sounds as playback would now: the organ's volume, bass, preset and
// the program each preset plays.
midifile::Settings midiFileSettings(const Organ &organ);

// The save button: asks for a name (in the folder last used, at first the user's music
// folder), then writes the recording there,
// as a recording file or, when that type is chosen, as a MIDI file made with `midi`, or as
// a sound file that `sound` renders (the result is then not written yet, only started).
// A cancel writes nothing; a failure is told through the recorder's reporter.
SaveResult saveRecording(FileDialogs &dialogs,
        QWidget *owner,
        Recorder &recorder,
        const midifile::Settings &midi = {},
        SoundExport *sound = nullptr);

// The load button: one existing file the user picks becomes the current playback file.
// Several files, a name that names no file, or a cancel leave it as it was; false then. A
// file that cannot be read (a pipe, no permission) is told through the recorder's reporter.
bool loadRecording(FileDialogs &dialogs, QWidget *owner, Recorder &recorder);

} // namespace kalidon
