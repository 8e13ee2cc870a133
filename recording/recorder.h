#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace kalidon {

// The recorder: the recording text in memory and the working file "midi.rec" in the program
// folder, rewritten whole after every recorded note so the file on disk is always complete.
// Also keeps the current playback file, which the player reads and the load command replaces.
class Recorder
{
public:
    static inline const QString workingFileName = QStringLiteral("midi.rec");

    // Hands a write to be done later (on the event loop, or by a test when it likes).
    using Defer = std::function<void(std::function<void()>)>;

    // Without `defer` every recorded press rewrites the file before the key sounds. With it
    // the rewrite waits until the press is over, so the disk's sync time never delays the
    // note; presses that come together (a chord) share one write.
    explicit Recorder(const QString &programFolder, Defer defer = {});
    // The organ's choice: the rewrite runs on the next turn of the event loop.
    static Defer afterThisEvent();

    // Record command: an empty recording (the working file holds one CR LF), which becomes
    // the file that is played. The flag is set whether or not the write succeeded.
    bool startRecording();
    // Stop-recording command: the working file already holds everything (a deferred write
    // is done now).
    void stopRecording();

    // Every playback ends with the flag cleared.
    void clearRecordingFlag() { recording_ = false; }

    bool isRecording() const { return recording_; }

    // The press step, called from a fresh press before the key sounds: appends the record
    // and rewrites the working file (or has it rewritten, when deferred). Does nothing when
    // not recording. A failed write keeps the note in the text; the next good write carries
    // everything. False when a write done here failed.
    bool PressStep(std::int64_t delay, int channel, int index);
    // Does a deferred write now; false when it (or the last write) failed.
    bool flush();

    bool writePending() const { return writePending_; }

    const QByteArray &text() const { return text_; }

    const QString &workingFile() const { return workingFile_; }

    // Empty until a recording starts or a file is loaded; the player then plays the
    // working file.
    const QString &currentPlaybackFile() const { return currentPlaybackFile_; }

    void setCurrentPlaybackFile(const QString &path) { currentPlaybackFile_ = path; }

    // What a playback plays: the current file, or the working file when there is none.
    QString fileToPlay() const;

    // The last write's failure, for tests and diagnostics; never shown to the user.
    const QString &lastError() const { return lastError_; }

private:
    bool writeWorkingFile();

    QString workingFile_;
    QString currentPlaybackFile_;
    QByteArray text_;
    QString lastError_;
    bool recording_ = false;
    Defer defer_;
    bool writePending_ = false;
    // Deferred writes check it, so one that comes after the recorder is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kalidon
