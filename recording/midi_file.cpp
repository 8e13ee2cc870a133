#include "recording/midi_file.h"

#include "recording/player.h"
#include "recording/recording_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalidon::midifile {

namespace {

using Line = std::optional<std::int64_t>;

// The lines as the player's reader hands them out: CR, LF and CR LF end a line, a line too
// long to be a number is no number, and the empty lines at the end are no lines at all.
std::vector<Line> linesOf(QByteArrayView bytes)
{
    std::vector<Line> lines;
    std::size_t kept = 0; // lines up to the last one with content
    qsizetype pos = 0;
    const qsizetype size = bytes.size();
    while (pos < size) {
        qsizetype stop = pos;
        while (stop < size && bytes[stop] != '\r' && bytes[stop] != '\n')
            ++stop;
        const QByteArrayView line = bytes.sliced(pos, stop - pos);
        if (line.size() > RecordingReader::maxLineBytes) {
            lines.emplace_back();
            kept = lines.size();
        } else if (line.trimmed().isEmpty()) {
            lines.emplace_back();
        } else {
            lines.push_back(recfile::parseNumber(line));
            kept = lines.size();
        }
        pos = stop + 1;
        if (stop + 1 < size && bytes[stop] == '\r' && bytes[stop + 1] == '\n')
            ++pos;
    }
    lines.resize(kept);
    return lines;
}

bool within(const Line &value, int low, int high)
{
    return value && *value >= low && *value <= high;
}

int dataByte(int value)
{
    return std::clamp(value, 0, 127);
}

class Track
{
public:
    void event(std::int64_t time, std::initializer_list<int> bytes)
    {
        quantity(static_cast<std::uint32_t>(std::max<std::int64_t>(0, time - last_)));
        last_ = std::max(last_, time);
        for (const int b : bytes)
            bytes_.append(static_cast<char>(b));
    }

    const QByteArray &bytes() const { return bytes_; }

private:
    // Seven bits a byte, most significant first, the high bit set on all but the last.
    void quantity(std::uint32_t value)
    {
        char buffer[5];
        int n = 0;
        buffer[n++] = static_cast<char>(value & 0x7F);
        while ((value >>= 7) != 0)
            buffer[n++] = static_cast<char>((value & 0x7F) | 0x80);
        while (n > 0)
            bytes_.append(buffer[--n]);
    }

    QByteArray bytes_;
    std::int64_t last_ = 0;
};

void appendBig(QByteArray &out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

QByteArray fromRecording(QByteArrayView recording, const Settings &settings)
{
    const std::vector<Line> lines = linesOf(recording);
    Track track;
    track.event(0,
            {0xFF, 0x51, 0x03, (microsecondsPerQuarter >> 16) & 0xFF,
                    (microsecondsPerQuarter >> 8) & 0xFF, microsecondsPerQuarter & 0xFF});

    struct Held
    {
        int channel;
        int note;
    };

    std::optional<Held> held;
    std::int64_t time = 0;
    int preset = settings.preset;
    std::vector<std::int64_t> gaps;
    auto release = [&] {
        if (held)
            track.event(time, {0x80 + held->channel, held->note, 0});
        held.reset();
    };

    // As the player steps: the first record's gap is skipped, then each step takes a channel,
    // a key and the gap to the next record.
    std::size_t next = lines.empty() ? 0 : 1;
    for (;;) {
        const std::size_t have = std::min<std::size_t>(3, lines.size() - next);
        const Line *fields = lines.data() + next;
        next += have;
        std::int64_t pause = 0;
        if (have > 0) {
            release();
            if (within(fields[0], recfile::minChannel, recfile::maxChannel))
                preset = static_cast<int>(*fields[0]);
            if (have > 1 && within(fields[1], recfile::minKey, recfile::maxKey)) {
                const Sound sound = settings.soundOf ? settings.soundOf(preset) : Sound{};
                const int channel = sound.channel & 0x0F;
                const int note = dataByte(settings.bass + static_cast<int>(*fields[1]));
                track.event(time, {0xB0, 0, 0});
                track.event(time, {0xC0, dataByte(sound.program)});
                track.event(time, {0x90 + channel, note, dataByte(settings.volume)});
                held = Held{channel, note};
            }
            if (have > 2 && fields[2]) {
                pause = recfile::clampDelay(*fields[2]);
                gaps.push_back(pause);
            }
        }
        if (have < 3)
            break;
        time += pause;
    }
    if (held) {
        // Nothing follows the last note to end it: it rings like the others, as in playback.
        std::int64_t ring = Player::defaultLastNoteMs;
        if (!gaps.empty()) {
            const auto middle = gaps.begin() + static_cast<std::ptrdiff_t>((gaps.size() - 1) / 2);
            std::nth_element(gaps.begin(), middle, gaps.end());
            ring = *middle;
        }
        time += std::min(ring, Player::maxLastNoteMs);
        release();
    }
    track.event(time, {0xFF, 0x2F, 0x00});

    QByteArray file("MThd", 4);
    appendBig(file, 6, 4);
    appendBig(file, 0, 2); // format 0: one track
    appendBig(file, 1, 2);
    appendBig(file, ticksPerQuarter, 2);
    file.append("MTrk", 4);
    appendBig(file, static_cast<std::uint32_t>(track.bytes().size()), 4);
    file.append(track.bytes());
    return file;
}

} // namespace kalidon::midifile
