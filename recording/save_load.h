#pragma once

#include "common/result.h"
#include "recording/midi_file.h"

#include <QString>

namespace kalidon {

class Recorder;

inline const QString recordingSuffix = QStringLiteral(".rec");

// Save: the working recording copied to a name the user chooses (Command30).
struct SaveResult
{
    bool cancelled = true;
    bool written = false;
    QString target;
    QString error;
};

// The chosen path with ".rec" added, unless it already ends in it (in any letter case);
// empty when nothing was chosen.
QString recordingSaveTarget(const QString &chosenPath);

// Writes the recording the program holds (the working file's content, then one more CR LF)
// to the target, so a working file that could not be written loses nothing here. Before any
// recording in this run, the working file left by an earlier run is copied. A failure is
// told through the recorder's reporter.
SaveResult saveRecordingTo(Recorder &recorder, const QString &target);

// The recording a save writes: the one recorded in this run, else the working file's.
QByteArray recordingToSave(Recorder &recorder);

// The chosen path with ".mid" added, unless it already ends in it (in any letter case).
QString midiSaveTarget(const QString &chosenPath);

// Writes the recording a ".rec" save would write as a standard MIDI file instead; a failure
// is told through the recorder's reporter, as for a ".rec" save.
SaveResult saveMidiFileTo(
        Recorder &recorder, const QString &target, const midifile::Settings &settings);

// An existing regular file becomes the current playback file; anything else leaves it as it
// was and answers false.
bool loadRecordingFrom(Recorder &recorder, const QString &path);

// The working file as it is, then one more CR LF; a single CR LF when it cannot be read.
Result<void> copyRecording(const QString &workingFile, const QString &target);

} // namespace kalidon
