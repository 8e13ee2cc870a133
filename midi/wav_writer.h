#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

namespace kalidon::midi {

// 16-bit PCM WAV file that is valid on disk after every write: the header's sizes are
// rewritten and flushed each time, so a crash or a kill still leaves a playable file.
class WavWriter
{
public:
    WavWriter() = default;
    ~WavWriter();

    WavWriter(const WavWriter &) = delete;
    WavWriter &operator=(const WavWriter &) = delete;

    // Creates (or empties) the file and writes a header for no audio yet.
    bool open(const QString &path, int sampleRate, int channels = 2);
    // Appends interleaved frames; false once the file cannot take them.
    bool write(const std::int16_t *samples, std::int64_t frames);
    void close();

    bool isOpen() const { return file_.isOpen(); }

    std::int64_t framesWritten() const { return frames_; }

    int channels() const { return channels_; }

    // Why the last open() or write() failed, naming the file.
    QString error() const { return error_; }

private:
    bool fail(const QString &what);
    bool updateSizes();

    QFile file_;
    int channels_ = 2;
    std::int64_t frames_ = 0;
    QString error_;
};

} // namespace kalidon::midi
