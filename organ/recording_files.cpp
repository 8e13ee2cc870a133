#include "organ/recording_files.h"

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

SaveResult saveRecording(
        FileDialogs &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder)
{
    const Selection chosen = dialogs.chooseFileToSave(owner, saveSettings(programFolder));
    if (chosen.cancelled || chosen.names.isEmpty())
        return {};
    return saveRecordingTo(recorder, recordingSaveTarget(chosen.folder + chosen.names.front()));
}

bool loadRecording(
        FileDialogs &dialogs, QWidget *owner, Recorder &recorder, const QString &programFolder)
{
    const Selection chosen = dialogs.chooseFileToOpen(owner, openSettings(programFolder));
    if (chosen.cancelled || chosen.count != 1)
        return false;
    return loadRecordingFrom(recorder, chosen.folder + chosen.names.front());
}

} // namespace kalidon
