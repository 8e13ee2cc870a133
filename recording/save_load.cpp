#include "recording/save_load.h"

#include "common/save_path.h"
#include "common/shown_path.h"
#include "recording/recorder.h"
#include "recording/recording_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace kalidon {

QString recordingSaveTarget(const QString &chosenPath)
{
    return savePathWithSuffix(chosenPath, recordingSuffix.mid(1));
}

bool copyRecording(
        const QString &workingFile, const QString &target, QString *error, QString *reason)
{
    QSaveFile out(target);
    auto fail = [&](bool cancel) {
        const int systemError = errno;
        if (error)
            *error = out.errorString();
        if (reason)
            *reason = recfile::failureReason(systemError, out.errorString());
        if (cancel)
            out.cancelWriting();
        return false;
    };
    errno = 0;
    // Unbuffered for the same reason as the working file: a short write must be seen.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(true);
    // Chunk by chunk, and regular files only: the working file may be anything by now.
    QFile in(workingFile);
    if (QFileInfo(workingFile).isFile() && in.open(QIODevice::ReadOnly)) {
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(chunk.data(), chunk.size());
            if (got <= 0)
                break;
            if (out.write(chunk.constData(), got) != got)
                return fail(true);
        }
    }
    if (out.write(recfile::lineEnd.data(), recfile::lineEnd.size()) != recfile::lineEnd.size())
        return fail(true);
    if (!out.commit())
        return fail(false);
    return true;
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
