#include "recording/midi_file.h"

#include "midi/midi_bytes.h"
#include "recording/player.h"
#include "recording/recording_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kalidon::midifile {

namespace {

using Line = std::optional<std::int64_t>;

// The lines as the player's reader hands them out: CR, LF and CR LF end a line, a line too
// long to be a number is no number, and the empty lines at the end are no lines at all.
// One line at a time, as the player reads, so a huge file costs no more than its bytes.
class Lines
{
public:
    explicit Lines(QByteArrayView bytes) : bytes_(bytes) { }

    // false at the end.
    bool next(Line &line)
    {
        // Empty lines count only once a line with content follows them.
        while (!held_ && pos_ < bytes_.size()) {
            qsizetype stop = pos_;
            while (stop < bytes_.size() && bytes_[stop] != '\r' && bytes_[stop] != '\n')
                ++stop;
            const QByteArrayView text = bytes_.sliced(pos_, stop - pos_);
            pos_ = stop + 1;
            if (stop + 1 < bytes_.size() && bytes_[stop] == '\r' && bytes_[stop + 1] == '\n')
                ++pos_;
            if (text.size() > RecordingReader::maxLineBytes)
                held_ = Line();
            else if (text.trimmed().isEmpty())
                ++emptyLines_;
            else
                held_ = recfile::parseNumber(text);
        }
        if (!held_)
            return false;
        if (emptyLines_ > 0) {
            --emptyLines_;
            line.reset();
        } else {
            line = *held_;
            held_.reset();
        }
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype pos_ = 0;
    std::int64_t emptyLines_ = 0;
    std::optional<Line> held_;
};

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

Schedule schedule(QByteArrayView recording, const Settings &settings)
{
    Lines lines(recording);
    Schedule out;

    struct Held
    {
        int channel;
        int note;
    };

    std::optional<Held> held;
    std::int64_t time = 0;
    int preset = settings.preset;
    recfile::GapCounts gaps;
    auto send = [&](int status, int data1, int data2 = 0) {
        out.messages.push_back({time, status, data1, data2});
    };
    auto release = [&] {
        if (held)
            send(midi::status::noteOff + held->channel, held->note, 0);
        held.reset();
    };

    // As the player steps: the first record's gap is skipped, then each step takes a channel,
    // a key and the gap to the next record.
    std::array<Line, 3> fields;
    const bool any = lines.next(fields[0]);
    for (;;) {
        std::size_t have = 0;
        while (any && have < 3 && lines.next(fields[have]))
            ++have;
        std::int64_t pause = 0;
        if (have > 0) {
            release();
            if (within(fields[0], recfile::minChannel, recfile::maxChannel))
                preset = static_cast<int>(*fields[0]);
            if (have > 1 && within(fields[1], recfile::minKey, recfile::maxKey)) {
                const Sound sound = settings.soundOf ? settings.soundOf(preset) : Sound{};
                const int channel = sound.channel & 0x0F;
                const int note = dataByte(settings.bass + static_cast<int>(*fields[1]));
                send(midi::status::controlChange, midi::controller::bankSelect, 0);
                send(midi::status::programChange, dataByte(sound.program));
                send(midi::status::noteOn + channel, note, dataByte(settings.volume));
                held = Held{channel, note};
            }
            if (have > 2 && fields[2]) {
                pause = recfile::clampDelay(*fields[2]);
                gaps.add(pause);
            }
        }
        if (have < 3)
            break;
        time += pause;
    }
    if (held) {
        // Nothing follows the last note to end it: it rings like the others, as in playback.
        time += std::min(gaps.middle(Player::defaultLastNoteMs), Player::maxLastNoteMs);
        release();
    }
    out.endMs = time;
    return out;
}

QByteArray fromRecording(QByteArrayView recording, const Settings &settings)
{
    Track track;
    track.event(0,
            {midi::status::fileMeta, 0x51, 0x03, (microsecondsPerQuarter >> 16) & 0xFF,
                    (microsecondsPerQuarter >> 8) & 0xFF, microsecondsPerQuarter & 0xFF});
    const Schedule played = schedule(recording, settings);
    for (const Message &m : played.messages) {
        if (midi::status::dataBytesOf(m.status) == 1)
            track.event(m.ms, {m.status, m.data1});
        else
            track.event(m.ms, {m.status, m.data1, m.data2});
    }
    track.event(played.endMs, {midi::status::fileMeta, 0x2F, 0x00});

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
