/*
 * Keeps the recording as text in memory and mirrors it to the working file, rewriting that file
 * whole through recfile::writeWhole after each press. recordPress appends a record and then either
 * writes at once or, when a Defer is set, queues a single flush for a burst of presses, with
 * writePending_ marking that a write is queued. stopRecording, flush, flushAtEnd and the
 * destructor carry out a queued write. A failed write leaves its words in lastError_ and is
 * reported once per run of failures. The report goes to the window's reporter, or to the end
 * reporter while flushing at exit or when no window reporter is set.
 */
#include "recording/recorder.h"

#include "recording/recording_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

namespace kalidon {

Recorder::Recorder(const QString &programFolder, Defer defer)
    : workingFile_(QDir(programFolder).filePath(workingFileName)),
      defer_(std::move(defer))
{
    // This runs before this recorder has written anything, so only files left by an earlier run
    // can match.
    removeLeftovers(programFolder);
}

Recorder::~Recorder()
{
    flushAtEnd();
}

void Recorder::removeLeftovers(const QString &programFolder) const
{
    // A write cut short by a crash leaves its temporary file: the working file's name, a dot
    // and six letters or digits. Nothing else is ours to remove.
    static const QRegularExpression ours(QStringLiteral("^midi\\.rec\\.[A-Za-z0-9]{6}$"));
    const QDir folder(programFolder);
    // The glob accepts any six characters after the name, and the regex then keeps only letters
    // and digits: "midi.rec.a1B2c3" is removed, "midi.rec.ab-123" is not.
    const QStringList names = folder.entryList({workingFileName + QStringLiteral(".??????")},
            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (ours.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void Recorder::report(const Problem &problem) const
{
    // If neither reporter is set, the problem is dropped.
    const Report &to = (reportToTerminal_ || !report_) ? endReport_ : report_;
    if (to)
        to(problem);
}

Recorder::Defer Recorder::afterThisEvent()
{
    return [](std::function<void()> write) {
        // A zero-delay single shot runs the write when control returns to the event loop, after
        // the current key event is handled.
        QTimer::singleShot(0, std::move(write));
    };
}

bool Recorder::startRecording()
{
    text_.clear();
    hasRecording_ = true;
    // The text is replaced and written right here, so any queued write has nothing left to do.
    writePending_ = false;
    const bool written = writeWorkingFile();
    currentPlaybackFile_ = workingFile_;
    recording_ = true;
    return written;
}

bool Recorder::recordPress(std::int64_t delay, int channel, int index)
{
    if (!recording_)
        return true;
    // The record goes into the text before any write, so a failed write loses nothing: the next
    // successful write carries it.
    recfile::appendRecord(text_, delay, channel, index);
    if (!defer_)
        return writeWorkingFile();
    if (!writePending_) {
        writePending_ = true;
        // Only the first press of a burst queues a write. The weak_ptr expires together with the
        // recorder, so a write that runs later does nothing.
        defer_([this, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired())
                flush();
        });
    }
    return true;
}

void Recorder::stopRecording()
{
    flush();
    recording_ = false;
}

bool Recorder::flush()
{
    // With nothing queued, the answer is whether the last write succeeded; after a failed
    // immediate write this is false.
    if (!writePending_)
        return lastError_.isEmpty();
    writePending_ = false;
    return writeWorkingFile();
}

bool Recorder::flushAtEnd()
{
    reportToTerminal_ = true;
    const bool written = flush();
    reportToTerminal_ = false;
    return written;
}

QString Recorder::fileToPlay() const
{
    return currentPlaybackFile_.isEmpty() ? workingFile_ : currentPlaybackFile_;
}

bool Recorder::writeWorkingFile()
{
    lastError_.clear();
    // The file is the text followed by one CR LF, so an empty recording is a single CR LF.
    const Result<void> written = recfile::writeWhole(workingFile_, {text_, recfile::lineEnd});
    if (written) {
        // A success ends the run of failures, so the next failure is reported again.
        mirrorFailing_ = false;
        return true;
    }
    Problem problem = written.problem();
    // The second detail is the error string that writeWhole puts after the path.
    lastError_ = problem.detail(1).isEmpty() ? QStringLiteral("write failed") : problem.detail(1);
    if (!mirrorFailing_) {
        mirrorFailing_ = true;
        // Only the code changes; the path, the system's words and the cause stay as writeWhole set
        // them.
        problem.code = ProblemCode::RecordingNotMirrored;
        report(problem);
    }
    return false;
}

} // namespace kalidon
