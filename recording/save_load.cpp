/*
 * Runs the save and load commands around the Recorder. Save targets get their suffix through
 * savePathWithSuffix. saveRecordingTo and saveMidiFileTo choose their bytes: this run's text after
 * a flush, or else the working file as it is on disk. They write those bytes whole, and settle
 * reports any failure as RecordingNotSaved. Loading only changes the recorder's playback file
 * path; the file is read later by whoever plays it.
 */
#include "recording/save_load.h"

#include "common/save_path.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"

#include <QFile>
#include <QFileInfo>

namespace kalidon {

QString recordingSaveTarget(const QString &chosenPath)
{
    // mid(1) drops the suffix's first character, so ".rec" is passed as "rec".
    return savePathWithSuffix(chosenPath, recordingSuffix.mid(1));
}

QString midiSaveTarget(const QString &chosenPath)
{
    return savePathWithSuffix(chosenPath, midiFileSuffix.mid(1));
}

namespace {
// Regular files only: the working file may be anything by now. Unreadable reads as empty.
QByteArray workingBytes(const QString &workingFile)
{
    QFile in(workingFile);
    // Anything other than a regular, readable file gives empty bytes, and copyRecording then
    // writes a single CR LF.
    if (QFileInfo(workingFile).isFile() && in.open(QIODevice::ReadOnly))
        return in.readAll();
    return {};
}

// The write's problem told as a failed save; the result keeps the system's words.
void settle(Recorder &recorder, SaveResult &result, const Result<void> &written)
{
    result.written = written.ok();
    if (written)
        return;
    Problem problem = written.problem();
    // The result keeps the system's words, while the reported problem takes the save's code.
    result.error = problem.detail(1);
    problem.code = ProblemCode::RecordingNotSaved;
    recorder.report(problem);
}
} // namespace

Result<void> copyRecording(const QString &workingFile, const QString &target)
{
    return recfile::writeWhole(target, {workingBytes(workingFile), recfile::lineEnd});
}

SaveResult saveRecordingTo(Recorder &recorder, const QString &target)
{
    SaveResult result;
    result.target = target;
    // An empty target means the choice was cancelled: the result stays cancelled and unwritten.
    if (result.target.isEmpty())
        return result;
    result.cancelled = false;
    if (recorder.hasRecording()) {
        // The flush's result is ignored: the save writes the in-memory text whether or not the
        // working file could be written.
        recorder.flush();
        const QByteArray &text = recorder.text();
        settle(recorder, result,
                recfile::writeWhole(result.target, {text, recfile::lineEnd, recfile::lineEnd}));
    } else {
        // Before any recording in this run, the working file on disk, possibly from an earlier
        // run, is what is saved.
        settle(recorder, result, copyRecording(recorder.workingFile(), result.target));
    }
    return result;
}

QByteArray recordingToSave(Recorder &recorder)
{
    if (!recorder.hasRecording())
        return workingBytes(recorder.workingFile());
    recorder.flush();
    return recorder.text();
}

SaveResult saveMidiFileTo(
        Recorder &recorder, const QString &target, const midifile::Settings &settings)
{
    SaveResult result;
    result.target = target;
    if (result.target.isEmpty())
        return result;
    result.cancelled = false;
    // The same recording a ".rec" save writes; the line ends after it change nothing here.
    const QByteArray bytes = midifile::fromRecording(recordingToSave(recorder), settings);
    // The MIDI bytes are written as a single part, with no line ends added.
    settle(recorder, result, recfile::writeWhole(result.target, {bytes}));
    return result;
}

bool loadRecordingFrom(Recorder &recorder, const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    // The absolute path is stored, so a relative choice is resolved against the current folder now
    // rather than when it is played.
    recorder.setCurrentPlaybackFile(file.absoluteFilePath());
    return true;
}

} // namespace kalidon
