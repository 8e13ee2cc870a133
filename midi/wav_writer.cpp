/*
 * Writes 16-bit PCM WAV files whose header always matches the audio on disk. open() writes a
 * 44-byte header with zero data size, each write() appends little-endian samples and then
 * updateSizes() rewrites both size fields and flushes, and close() only closes the file. Any
 * failure records a message in error_ and closes the file, so later writes return false until the
 * next open().
 */
#include "midi/wav_writer.h"

#include <QtEndian>

#include <array>
#include <bit>
#include <limits>
#include <vector>

namespace kalidon::midi {

namespace {

// Standard PCM header: 12-byte RIFF descriptor, 24-byte fmt chunk, 8-byte data chunk header; RIFF
// size at byte 4, data size at byte 40.
constexpr int headerBytes = 44;
constexpr int riffSizeOffset = 4;
constexpr int dataSizeOffset = 40;
// The RIFF size field counts everything after itself and must stay within 32 bits.
constexpr std::int64_t maxDataBytes = std::numeric_limits<std::uint32_t>::max() - (headerBytes - 8);

void put16(char *at, std::uint16_t v)
{
    qToLittleEndian(v, at);
}

void put32(char *at, std::uint32_t v)
{
    qToLittleEndian(v, at);
}

} // namespace

WavWriter::~WavWriter()
{
    close();
}

bool WavWriter::fail(const QString &what)
{
    // Closing here makes every later write() return false at its isOpen() check.
    error_ = QStringLiteral("%1: %2 (%3)").arg(what, file_.fileName(), file_.errorString());
    file_.close();
    return false;
}

bool WavWriter::open(const QString &path, int sampleRate, int channels)
{
    // Reopening abandons any current file, whose header already matches what was written to it.
    close();
    error_.clear();
    frames_ = 0;
    channels_ = channels;
    file_.setFileName(path);
    if (sampleRate <= 0 || channels <= 0 || channels > 8) {
        error_ = QStringLiteral("bad WAV format for %1").arg(path);
        return false;
    }
    // Unbuffered: a full disk then fails the write that meets it, with the system's reason.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot create WAV file"));

    // Two bytes per sample per channel; stereo at 44100 Hz gives blockAlign 4 and byte rate
    // 176400.
    const int blockAlign = channels * 2;
    std::array<char, headerBytes> h{};
    auto tag = [&](int at, const char *four) {
        std::copy(four, four + 4, h.begin() + at);
    };
    tag(0, "RIFF");
    // 36 is the header after the RIFF size field, with no audio yet.
    put32(h.data() + riffSizeOffset, headerBytes - 8);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put32(h.data() + 16, 16);
    put16(h.data() + 20, 1); // integer PCM
    put16(h.data() + 22, static_cast<std::uint16_t>(channels));
    put32(h.data() + 24, static_cast<std::uint32_t>(sampleRate));
    put32(h.data() + 28, static_cast<std::uint32_t>(sampleRate * blockAlign));
    put16(h.data() + 32, static_cast<std::uint16_t>(blockAlign));
    put16(h.data() + 34, 16);
    tag(36, "data");
    put32(h.data() + dataSizeOffset, 0);
    if (file_.write(h.data(), headerBytes) != headerBytes || !file_.flush()) {
        fail(QStringLiteral("cannot write WAV file"));
        // Not even the header fitted: no empty or broken file of ours stays behind.
        file_.remove();
        return false;
    }
    return true;
}

bool WavWriter::updateSizes()
{
    // For example, 1000 stereo frames give 4000 data bytes and a RIFF size of 4036.
    const auto dataBytes = static_cast<std::uint32_t>(frames_ * channels_ * 2);
    std::array<char, 4> riff{};
    std::array<char, 4> data{};
    put32(riff.data(), dataBytes + headerBytes - 8);
    put32(data.data(), dataBytes);
    // Returning to the end afterwards makes the next write append after the audio instead of over
    // the header.
    const qint64 end = file_.pos();
    return file_.seek(riffSizeOffset) && file_.write(riff.data(), 4) == 4
            && file_.seek(dataSizeOffset) && file_.write(data.data(), 4) == 4 && file_.seek(end)
            && file_.flush();
}

bool WavWriter::write(const std::int16_t *samples, std::int64_t frames)
{
    if (!file_.isOpen())
        return false;
    if (frames <= 0)
        return true;
    const std::int64_t bytes = frames * channels_ * 2;
    // Checked before writing anything, so the closed file stays a valid WAV of everything written
    // so far.
    if (frames_ * channels_ * 2 + bytes > maxDataBytes) {
        error_ = QStringLiteral("WAV file %1 has reached its 4 GB limit").arg(file_.fileName());
        file_.close();
        return false;
    }
    const char *data = reinterpret_cast<const char *>(samples);
    std::vector<char> le;
    // WAV samples are little-endian, so big-endian hosts swap them into a temporary buffer first.
    if constexpr (std::endian::native != std::endian::little) {
        le.resize(static_cast<std::size_t>(bytes));
        for (std::int64_t i = 0; i < frames * channels_; ++i)
            put16(le.data() + i * 2, static_cast<std::uint16_t>(samples[i]));
        data = le.data();
    }
    qint64 written = file_.write(data, bytes);
    if (written >= 0 && written < bytes) {
        // A short write carries no error; writing the rest brings the system's reason.
        const qint64 more = file_.write(data + written, bytes - written);
        if (more > 0)
            written += more;
    }
    if (written != bytes)
        return fail(QStringLiteral("cannot write WAV file"));
    // Counted only once all bytes are written, so the header never claims audio that is not on
    // disk.
    frames_ += frames;
    if (!updateSizes())
        return fail(QStringLiteral("cannot write WAV file"));
    return true;
}

void WavWriter::close()
{
    // The header is already right after every write, so closing has nothing left to fix.
    if (file_.isOpen())
        file_.close();
}

} // namespace kalidon::midi
