#include "recording/save_load.h"

#include "recording/recorder.h"
#include "recording/recording_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kalidon {

namespace {
DialogSettings saveSettings(const QString &programFolder)
{
    return {recordingFilter, programFolder, QStringLiteral("שמירת ניגון כקובץ"),
            QStringLiteral("rec")};
}

DialogSettings openSettings(const QString &programFolder)
{
    return {recordingFilter, programFolder, QStringLiteral("בחר קובץ ניגון לפתיחה"), QString()};
}
} // namespace

QString recordingSaveTarget(const Selection &selection)
{
    if (selection.cancelled || selection.names.isEmpty())
        return {};
    const QString path = selection.folder + selection.names.front();
    return path.endsWith(recordingSuffix, Qt::CaseInsensitive) ? path : path + recordingSuffix;
}

bool copyRecording(const QString &workingFile, const QString &target, QString *error)
{
    QSaveFile out(target);
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        out.cancelWriting();
        return false;
    };
    // Unbuffered for the same reason as the working file: a short write must be seen.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(out.errorString());
    // Chunk by chunk, and regular files only: the working file may be anything by now.
    QFile in(workingFile);
    if (QFileInfo(workingFile).isFile() && in.open(QIODevice::ReadOnly)) {
        QByteArray chunk(64 * 1024, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(chunk.data(), chunk.size());
            if (got <= 0)
                break;
            if (out.write(chunk.constData(), got) != got)
                return fail(out.errorString());
        }
    }
    if (out.write(recfile::lineEnd.data(), recfile::lineEnd.size()) != recfile::lineEnd.size())
        return fail(out.errorString());
    if (!out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    return true;
}

SaveResult saveRecording(
        Module5 &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder)
{
    SaveResult result;
    const Selection chosen = dialogs.ShowSave(owner, saveSettings(programFolder));
    result.target = recordingSaveTarget(chosen);
    if (result.target.isEmpty())
        return result;
    result.cancelled = false;
    recorder.flush();
    result.written = copyRecording(recorder.workingFile(), result.target, &result.error);
    return result;
}

bool loadRecording(
        Module5 &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder)
{
    const Selection chosen = dialogs.ShowOpen(owner, openSettings(programFolder));
    if (chosen.cancelled || chosen.count != 1)
        return false;
    const QFileInfo file(chosen.folder + chosen.names.front());
    if (!file.isFile())
        return false;
    recorder.setCurrentPlaybackFile(file.absoluteFilePath());
    return true;
}

} // namespace kalidon
