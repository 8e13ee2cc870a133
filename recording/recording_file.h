#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

namespace kalidon {

// Recording files: records of three CR LF lines (delay in ms, channel preset, key index),
// then one empty line. An empty recording is a single CR LF.
namespace recfile {

inline constexpr QByteArrayView lineEnd{"\r\n", 2};
inline constexpr int minKey = 0;
inline constexpr int maxKey = 60;
inline constexpr int minChannel = 0;
inline constexpr int maxChannel = 15;
// A counter wrap or a hand-edited file must not stall the player: gaps are held to this range.
inline constexpr std::int64_t maxDelayMs = 60'000;

// One record as the recorder appends it to the recording text.
void appendRecord(QByteArray &text, std::int64_t delay, int channel, int index);

// The file's bytes for a recording text: the text and the closing CR LF.
QByteArray fileBytes(const QByteArray &text);

// Writes the whole file through QSaveFile (the parts one after the other): either the new
// content or the old one survives, never a part of it. A failure is a WriteFailed problem
// naming the path and the system's words, with its cause (disk full, no permission, ...).
Result<void> writeWhole(const QString &path, std::initializer_list<QByteArrayView> parts);

// A failed write's cause, from the system's error number (WriteFailed when we know no better).
ProblemCode writeFailureCause(int systemError);

// A line's whole-number value (optional sign, digits, blanks around); nullopt for anything
// else. Values past 64 bits saturate, so they still clamp the right way.
std::optional<std::int64_t> parseNumber(QByteArrayView line);

// The recorded gap held to 0..maxDelayMs.
std::int64_t clampDelay(std::int64_t delay);

// The pause of a gap at a tempo (speed factor 1..30, anything else held to it): delay ÷ tempo
// rounded to the nearest ms, halves to the even neighbour.
std::int64_t pauseMs(std::int64_t delay, int tempo);

// How often each gap (held to 0..maxDelayMs) occurs in a pass, in fixed memory however long
// the recording: the last note rings as long as the middle one.
class GapCounts
{
public:
    void clear();
    void add(std::int64_t delay);
    // The middle gap counted; `none` when none was.
    std::int64_t middle(std::int64_t none) const;

private:
    std::vector<std::uint32_t> counts_;
    std::uint64_t total_ = 0;
};

} // namespace recfile

// Reads a recording file line by line without ever holding more than a small buffer, and
// without scanning more than a fixed amount per call, so a huge or binary file can neither
// eat memory nor freeze the window. Lines count by position: an empty line is a line with no
// number, so it never shifts the records after it; only the empty lines at the end of the
// file are no lines at all. CR, LF and CR LF all end a line.
class RecordingReader
{
public:
    enum class Status { Line, Busy, End };

    // Longer lines cannot be a number of ours; they are read as one non-number.
    static constexpr int maxLineBytes = 32;
    static constexpr qint64 scanBudget = 64 * 1024;
    static constexpr qint64 chunkBytes = 16 * 1024;

    // Only regular files: a pipe or a device could block or never end.
    bool open(const QString &path);
    void close();

    bool isOpen() const { return file_.isOpen(); }

    // Line: the next line, its number in `number` (nullopt when it is empty or no number).
    // Busy: the scan budget ran out inside the file; call again later.
    // End: end of file, or the file could not be read any further.
    Status next(std::optional<std::int64_t> &number);

private:
    bool refill();
    // The collected line, counted as an empty line when blank; true when one is handed out.
    bool takeLine(std::optional<std::int64_t> &number);
    // Hands out the empty lines held back before a line with content, then that line.
    Status handOut(std::optional<std::int64_t> &number);

    QFile file_;
    QByteArray chunk_;
    qsizetype pos_ = 0;
    QByteArray line_;
    bool overlong_ = false;
    bool atEnd_ = true;
    // The last line ended in CR: an LF right after it belongs to the same line end.
    bool afterCR_ = false;
    // Empty lines are held back until a line with content follows, so those at the end of
    // the file can be dropped; the content line waits in held_ meanwhile.
    std::int64_t emptyLines_ = 0;
    std::optional<std::optional<std::int64_t>> held_;
};

} // namespace kalidon
