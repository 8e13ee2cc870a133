/*
 * Builds standard MIDI file bytes piece by piece and reads the struck pitches back out. Events are
 * variable-length deltas followed by raw bytes, track wraps events in an MTrk chunk with a
 * four-byte big-endian length, and file puts an MThd header ahead of the tracks. melodies walks
 * the same layout back, keeping running status, and sorts the strikes by absolute tick.
 */
#pragma once

// Small standard MIDI files written byte by byte, so each test shows exactly what it feeds in.

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace smf {

// Seven bits per byte, most significant group first, with the high bit set on all but the last
// byte: 200 (0xC8) gives 0x81 0x48, and 0 gives a single zero byte.
inline QByteArray varLength(quint32 v)
{
    QByteArray out(1, char(v & 0x7F));
    while (v >>= 7)
        out.prepend(char((v & 0x7F) | 0x80));
    return out;
}

// Big-endian, keeping only the lowest bytes of v: be(480, 2) gives 0x01 0xE0.
inline QByteArray be(quint32 v, int bytes)
{
    QByteArray out;
    for (int i = bytes - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// One event: delta time, then its bytes as they stand in the file.
inline QByteArray ev(quint32 delta, std::initializer_list<int> bytes)
{
    QByteArray out = varLength(delta);
    for (int b : bytes)
        out.append(char(b));
    return out;
}

inline QByteArray tempo(quint32 delta, quint32 microsPerQuarter)
{
    return ev(delta, {0xFF, 0x51, 0x03}) + be(microsPerQuarter, 3);
}

inline QByteArray endOfTrack(quint32 delta = 0)
{
    return ev(delta, {0xFF, 0x2F, 0x00});
}

inline QByteArray chunk(const char *tag, const QByteArray &body)
{
    return QByteArray(tag, 4) + be(quint32(body.size()), 4) + body;
}

inline QByteArray track(std::initializer_list<QByteArray> events)
{
    QByteArray body;
    for (const QByteArray &e : events)
        body += e;
    return chunk("MTrk", body);
}

inline QByteArray header(int format, int tracks, int division)
{
    return chunk("MThd", be(format, 2) + be(tracks, 2) + be(division, 2));
}

inline QByteArray file(int division, const QList<QByteArray> &tracks, int format = 1)
{
    QByteArray out = header(format, int(tracks.size()), division);
    for (const QByteArray &t : tracks)
        out += t;
    return out;
}

// Reading back: the pitches each channel strikes, in the order they sound. Only for files
// already found playable; anything unexpected ends the reading early.
inline std::array<std::vector<int>, 16> melodies(const QByteArray &file)
{
    struct Strike
    {
        quint64 tick;
        int channel, pitch;
    };

    std::vector<Strike> strikes;
    // Reads past the end as 0, so truncated data ends the loops instead of indexing outside the
    // array.
    const auto byte = [&](qsizetype i) {
        return i < file.size() ? quint8(file[i]) : 0;
    };
    const auto number = [&](qsizetype at, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | byte(at + i);
        return v;
    };
    // Skips the header chunk by its stated length rather than a fixed six, and stops at the first
    // chunk that is not a track.
    qsizetype at = 8 + number(4, 4);
    while (at + 8 <= file.size() && file.mid(at, 4) == "MTrk") {
        // Clamped to the file, so a track whose length overruns the file is read only up to its
        // last byte.
        const qsizetype end = std::min<qsizetype>(at + 8 + number(at + 4, 4), file.size());
        quint64 tick = 0;
        int status = 0;
        for (at += 8; at < end;) {
            quint32 delta = 0;
            do
                delta = (delta << 7) | (byte(at) & 0x7F);
            while (byte(at++) & 0x80 && at < end);
            tick += delta;
            // A byte with the top bit set is a new status; otherwise the previous status runs on
            // and this byte is already data.
            if (byte(at) & 0x80)
                status = byte(at++);
            if (status == 0xFF || status == 0xF0 || status == 0xF7) {
                // Meta events carry a type byte before their length; sysex goes straight to its
                // length. Status is cleared because running status does not carry across them.
                at += status == 0xFF ? 1 : 0;
                quint32 length = 0;
                do
                    length = (length << 7) | (byte(at) & 0x7F);
                while (byte(at++) & 0x80 && at < end);
                at += length;
                status = 0;
            } else if ((status & 0xF0) == 0x90 && byte(at + 1) > 0) {
                strikes.push_back({tick, status & 0x0F, byte(at)});
                at += 2;
            } else {
                // Program change and channel pressure (0xC0 and 0xD0) carry one data byte; the
                // other channel messages carry two.
                at += (status & 0xE0) == 0xC0 ? 1 : 2;
            }
        }
        // An event that overran the track leaves at past end; this puts the next chunk back on its
        // boundary.
        at = end;
    }
    // Stable, so strikes on the same tick keep file order: earlier tracks first, then event order
    // within a track.
    std::stable_sort(strikes.begin(), strikes.end(), [](const Strike &a, const Strike &b) {
        return a.tick < b.tick;
    });
    std::array<std::vector<int>, 16> out;
    for (const Strike &s : strikes)
        out[s.channel].push_back(s.pitch);
    return out;
}

} // namespace smf
