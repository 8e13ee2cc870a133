#include "recording/save_load.h"

#include "common/save_path.h"
#include "common/shown_path.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"

#include <QFile>
#include <QFileInfo>

namespace kalidon {

QString recordingSaveTarget(const QString &chosenPath)
{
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
    if (QFileInfo(workingFile).isFile() && in.open(QIODevice::ReadOnly))
        return in.readAll();
    return {};
}

void reportFailure(Recorder &recorder, const SaveResult &result, const QString &reason)
{
    recorder.report(QStringLiteral("השמירה נכשלה: לא ניתן לכתוב את הקובץ %1: %2.")
                            .arg(shownPath(result.target), reason));
}
} // namespace

bool copyRecording(
        const QString &workingFile, const QString &target, QString *error, QString *reason)
{
    return recfile::writeWhole(
            target, {workingBytes(workingFile), recfile::lineEnd}, error, reason);
}

SaveResult saveRecordingTo(Recorder &recorder, const QString &target)
{
    SaveResult result;
    result.target = target;
    if (result.target.isEmpty())
        return result;
    result.cancelled = false;
    QString reason;
    if (recorder.hasRecording()) {
        recorder.flush();
        const QByteArray &text = recorder.text();
        result.written = recfile::writeWhole(
                result.target, {text, recfile::lineEnd, recfile::lineEnd}, &result.error, &reason);
    } else {
        result.written =
                copyRecording(recorder.workingFile(), result.target, &result.error, &reason);
    }
    if (!result.written)
        reportFailure(recorder, result, reason);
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
    QString reason;
    result.written = recfile::writeWhole(result.target, {bytes}, &result.error, &reason);
    if (!result.written)
        reportFailure(recorder, result, reason);
    return result;
}

bool loadRecordingFrom(Recorder &recorder, const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    recorder.setCurrentPlaybackFile(file.absoluteFilePath());
    return true;
}

} // namespace kalidon
