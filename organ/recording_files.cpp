#include "organ/recording_files.h"

#include "organ/organ.h"
#include "organ/sound_export.h"
#include "recording/recorder.h"
#include "shell/regular_file.h"

#include <array>

namespace kalidon {

namespace {
// The save dialog's types after the recording file's, in order.
constexpr std::array soundTypes{
        midi::SoundFileType::Wav, midi::SoundFileType::Flac, midi::SoundFileType::Ogg};

// No folder of their own: recordings are the user's files and go where the user keeps
// them, not into the hidden program folder (which keeps only the working recording).
DialogSettings saveSettings()
{
    QList<FileType> types{{midiFileFilter, midiFileSuffix.mid(1)}};
    for (const midi::SoundFileType type : soundTypes)
        types.append({soundFileFilter(type), soundFileSuffix(type)});
    return {recordingFilter, QString(), QStringLiteral("שמירת ניגון כקובץ"), QStringLiteral("rec"),
            types};
}

DialogSettings openSettings()
{
    return {recordingFilter, QString(), QStringLiteral("בחר קובץ ניגון לפתיחה"), QString(), {}};
}
} // namespace

midifile::Settings midiFileSettings(const Organ &organ)
{
    return {organ.volume(), organ.bass(), organ.currentChannel(), [&organ](int preset) {
                const Organ::Sound sound = organ.soundOf(preset);
                return midifile::Sound{sound.program, sound.channel};
            }};
}

SaveResult saveRecording(FileDialogs &dialogs,
        QWidget *owner,
        Recorder &recorder,
        const midifile::Settings &midi,
        SoundExport *sound)
{
    const Selection chosen = dialogs.chooseFileToSave(owner, saveSettings());
    if (chosen.cancelled || chosen.names.isEmpty())
        return {};
    const QString path = chosen.folder + chosen.names.front();
    if (chosen.type == 1)
        return saveMidiFileTo(recorder, midiSaveTarget(path), midi);
    if (chosen.type >= 2 && chosen.type < 2 + static_cast<int>(soundTypes.size())) {
        const midi::SoundFileType type = soundTypes[static_cast<std::size_t>(chosen.type - 2)];
        SaveResult result;
        result.target = savePathWithSuffix(path, soundFileSuffix(type));
        result.cancelled = !sound
                || !sound->start(recorder, recordingToSave(recorder), midi, type, result.target);
        return result;
    }
    return saveRecordingTo(recorder, recordingSaveTarget(path));
}

bool loadRecording(FileDialogs &dialogs, QWidget *owner, Recorder &recorder)
{
    const Selection chosen = dialogs.chooseFileToOpen(owner, openSettings());
    if (chosen.cancelled || chosen.count != 1)
        return false;
    const QString path = chosen.folder + chosen.names.front();
    // Told as a notes file that cannot be read is told; the file is read only when it plays.
    const RegularFileRead probe = ProbeRegularFile(path);
    switch (probe.status) {
    case RegularFileRead::Status::NotAFile:
        recorder.report({ProblemCode::RecordingNotAFile, {path}});
        return false;
    case RegularFileRead::Status::Unreadable:
        recorder.report({ProblemCode::RecordingUnreadable, {path, probe.reason}});
        return false;
    case RegularFileRead::Status::Missing:
    case RegularFileRead::Status::TooLarge:
    case RegularFileRead::Status::Read:
        break;
    }
    return loadRecordingFrom(recorder, path);
}

} // namespace kalidon
