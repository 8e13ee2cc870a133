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

bool copyRecording(
        const QString &workingFile, const QString &target, QString *error, QString *reason)
{
    // Regular files only: the working file may be anything by now. Unreadable reads as empty.
    QByteArray bytes;
    QFile in(workingFile);
    if (QFileInfo(workingFile).isFile() && in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    return recfile::writeWhole(target, {bytes, recfile::lineEnd}, error, reason);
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
    if (!result.written) {
        recorder.report(QStringLiteral("השמירה נכשלה: לא ניתן לכתוב את הקובץ %1: %2.")
                                .arg(shownPath(result.target), reason));
    }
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
