#include "recording/recorder.h"

#include "recording/recording_file.h"

#include <QDir>
#include <QTimer>

namespace kalidon {

Recorder::Recorder(const QString &programFolder, Defer defer)
    : workingFile_(QDir(programFolder).filePath(workingFileName)),
      defer_(std::move(defer))
{ }

Recorder::Defer Recorder::afterThisEvent()
{
    return [](std::function<void()> write) {
        QTimer::singleShot(0, std::move(write));
    };
}

bool Recorder::startRecording()
{
    text_.clear();
    writePending_ = false;
    const bool written = writeWorkingFile();
    currentPlaybackFile_ = workingFile_;
    recording_ = true;
    return written;
}

bool Recorder::PressStep(std::int64_t delay, int channel, int index)
{
    if (!recording_)
        return true;
    recfile::appendRecord(text_, delay, channel, index);
    if (!defer_)
        return writeWorkingFile();
    if (!writePending_) {
        writePending_ = true;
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
    if (!writePending_)
        return lastError_.isEmpty();
    writePending_ = false;
    return writeWorkingFile();
}

QString Recorder::fileToPlay() const
{
    return currentPlaybackFile_.isEmpty() ? workingFile_ : currentPlaybackFile_;
}

bool Recorder::writeWorkingFile()
{
    lastError_.clear();
    return recfile::writeWhole(workingFile_, {text_, recfile::lineEnd}, &lastError_);
}

} // namespace kalidon
