#include "organ/recording_files.h"

#include "organ/organ.h"

namespace kalidon {

namespace {
DialogSettings saveSettings(const QString &programFolder)
{
    return {recordingFilter, programFolder, QStringLiteral("שמירת ניגון כקובץ"),
            QStringLiteral("rec"), {{midiFileFilter, midiFileSuffix.mid(1)}}};
}

DialogSettings openSettings(const QString &programFolder)
{
    return {recordingFilter, programFolder, QStringLiteral("בחר קובץ ניגון לפתיחה"), QString(), {}};
}
} // namespace

midifile::Settings midiFileSettings(const Organ &organ)
{
    return {organ.volume, organ.bass, organ.currentChannel, [&organ](int preset) {
                const Organ::Sound sound = organ.soundOf(preset);
                return midifile::Sound{sound.program, sound.channel};
            }};
}

SaveResult saveRecording(FileDialogs &dialogs,
        QWidget *owner,
        Recorder &recorder,
        const QString &programFolder,
        const midifile::Settings &midi)
{
    const Selection chosen = dialogs.chooseFileToSave(owner, saveSettings(programFolder));
    if (chosen.cancelled || chosen.names.isEmpty())
        return {};
    const QString path = chosen.folder + chosen.names.front();
    if (chosen.type == 1)
        return saveMidiFileTo(recorder, midiSaveTarget(path), midi);
    return saveRecordingTo(recorder, recordingSaveTarget(path));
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
