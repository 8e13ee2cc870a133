#pragma once

// Small standard MIDI files written byte by byte, so each test shows exactly what it feeds in.

#include <QByteArray>
#include <QList>

#include <initializer_list>

namespace smf {

inline QByteArray varLength(quint32 v)
{
    QByteArray out(1, char(v & 0x7F));
    while (v >>= 7)
        out.prepend(char((v & 0x7F) | 0x80));
    return out;
}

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

} // namespace smf
