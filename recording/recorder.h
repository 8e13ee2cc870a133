#pragma once

#include "common/result.h"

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
    // Tells the user that a file could not be written (or a recording read).
    using Report = std::function<void(const Problem &problem)>;

    // Without `defer` every recorded press rewrites the file before the key sounds. With it
    // the rewrite waits until the press is over, so the disk's sync time never delays the
    // note; presses that come together (a chord) share one write.
    // Removes what a crash left of our own writes of the working file.
    explicit Recorder(const QString &programFolder, Defer defer = {});
    // A deferred write is done on the way out, so the last note is never lost.
    ~Recorder();

    Recorder(const Recorder &) = delete;
    Recorder &operator=(const Recorder &) = delete;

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
    bool recordPress(std::int64_t delay, int channel, int index);
    // Does a deferred write now; false when it (or the last write) failed.
    bool flush();
    // The same when the program ends: no window is left to show a failure, so it goes to
    // the end reporter (the terminal).
    bool flushAtEnd();

    // Failed writes of the working file are told once per run of failures: the next note
    // tries again, and only a failure after a success is told again.
    void setReporter(Report report) { report_ = std::move(report); }

    // Where a failure goes when no window is there to show it: at the end, or before the
    // window has set its reporter.
    void setEndReporter(Report report) { endReport_ = std::move(report); }

    void report(const Problem &problem) const;

    // True once a recording was started in this run: the text is then the recording, and
    // a save writes it rather than whatever the working file holds.
    bool hasRecording() const { return hasRecording_; }

    bool writePending() const { return writePending_; }

    const QByteArray &text() const { return text_; }

    const QString &workingFile() const { return workingFile_; }

    // Empty until a recording starts or a file is loaded; the player then plays the
    // working file.
    const QString &currentPlaybackFile() const { return currentPlaybackFile_; }

    void setCurrentPlaybackFile(const QString &path) { currentPlaybackFile_ = path; }

    // What a playback plays: the current file, or the working file when there is none.
    QString fileToPlay() const;

    // The last write's failure, for tests and diagnostics.
    const QString &lastError() const { return lastError_; }

private:
    bool writeWorkingFile();
    void removeLeftovers(const QString &programFolder) const;

    QString workingFile_;
    QString currentPlaybackFile_;
    QByteArray text_;
    QString lastError_;
    bool recording_ = false;
    bool hasRecording_ = false;
    bool mirrorFailing_ = false;
    bool reportToTerminal_ = false;
    Report report_;
    Report endReport_;
    Defer defer_;
    bool writePending_ = false;
    // Deferred writes check it, so one that comes after the recorder is gone does nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace kalidon
