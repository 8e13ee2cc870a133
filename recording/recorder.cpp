#include "recording/recorder.h"

#include "common/shown_path.h"
#include "recording/recording_file.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <cstdio>

namespace kalidon {

Recorder::Recorder(const QString &programFolder, Defer defer)
    : workingFile_(QDir(programFolder).filePath(workingFileName)),
      defer_(std::move(defer))
{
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
    const QStringList names = folder.entryList({workingFileName + QStringLiteral(".??????")},
            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (ours.match(name).hasMatch())
            QFile::remove(folder.filePath(name));
    }
}

void Recorder::report(const QString &message) const
{
    if (reportToTerminal_ || !report_) {
        std::fprintf(stderr, "kalidon: %s\n", message.toLocal8Bit().constData());
        return;
    }
    report_(message);
}

Recorder::Defer Recorder::afterThisEvent()
{
    return [](std::function<void()> write) {
        QTimer::singleShot(0, std::move(write));
    };
}

bool Recorder::startRecording()
{
    text_.clear();
    hasRecording_ = true;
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
    QString reason;
    if (recfile::writeWhole(workingFile_, {text_, recfile::lineEnd}, &lastError_, &reason)) {
        mirrorFailing_ = false;
        return true;
    }
    if (!mirrorFailing_) {
        mirrorFailing_ = true;
        report(QStringLiteral("לא ניתן לכתוב את ההקלטה לקובץ %1: %2.\n"
                              "ההקלטה שמורה בזיכרון, ואפשר לשמור אותה בכפתור \"שמור\".")
                        .arg(shownPath(workingFile_), reason));
    }
    return false;
}

} // namespace kalidon
