/*
 * Holds the recording-file helpers and the streaming reader. On the writing side, appendRecord
 * builds the text, and writeWhole commits whole files through QSaveFile, turning errno into a
 * ProblemCode. On the timing side, parseNumber, clampDelay and pauseMs turn lines into pauses, and
 * GapCounts finds the middle gap of a pass. RecordingReader reads the file in chunks into chunk_
 * and builds each line in line_, keeping at most maxLineBytes of it. It hands out numbers through
 * takeLine and handOut, holding blank lines back until a content line follows.
 */
#include "recording/recording_file.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace kalidon {

namespace recfile {

// Each record is three lines (delay, channel, key index), each ended by CR LF.
void appendRecord(QByteArray &text, std::int64_t delay, int channel, int index)
{
    text.append(QByteArray::number(static_cast<qint64>(delay))).append(lineEnd);
    text.append(QByteArray::number(channel)).append(lineEnd);
    text.append(QByteArray::number(index)).append(lineEnd);
}

QByteArray fileBytes(const QByteArray &text)
{
    // The copy is extended; the caller's text stays unchanged.
    return QByteArray(text).append(lineEnd);
}

Result<void> writeWhole(const QString &path, std::initializer_list<QByteArrayView> parts)
{
    QSaveFile file(path);
    // errno straight after the call that failed, before anything else can change it.
    auto fail = [&](bool cancel) {
        const int systemError = errno;
        Problem problem{ProblemCode::WriteFailed, {path, file.errorString()},
                writeFailureCause(systemError)};
        if (cancel)
            file.cancelWriting();
        return Result<void>(std::move(problem));
    };
    // A failure that does not set errno leaves 0 here, which falls to the default case:
    // WriteFailed.
    errno = 0;
    // Unbuffered, so a short write (disk full) shows in write()'s count: Qt 6.4's buffered
    // QSaveFile loses that error at commit and puts a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(true);
    for (const QByteArrayView part : parts) {
        if (file.write(part.data(), part.size()) != part.size())
            return fail(true);
    }
    if (!file.commit())
        return fail(false);
    return {};
}

ProblemCode writeFailureCause(int systemError)
{
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return ProblemCode::DiskFull;
    case EFBIG:
        return ProblemCode::FileTooLarge;
    case EACCES:
    case EPERM:
        return ProblemCode::NoWritePermission;
    case EROFS:
        return ProblemCode::ReadOnlyDisk;
    case ENOENT:
    case ENOTDIR:
        return ProblemCode::NoSuchFolder;
    default:
        return ProblemCode::WriteFailed;
    }
}

// Examples: " 7 " gives 7, "+12" gives 12, "-3" gives -3, while "", "-" and "1e3" give nullopt.
// Only one sign is taken.
std::optional<std::int64_t> parseNumber(QByteArrayView line)
{
    line = line.trimmed();
    bool negative = false;
    if (!line.isEmpty() && (line.front() == '-' || line.front() == '+')) {
        negative = line.front() == '-';
        line = line.sliced(1);
    }
    if (line.isEmpty())
        return std::nullopt;
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (const char c : line) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Once value would pass the 64-bit maximum it becomes that maximum and stays there, since
        // top always exceeds (top - digit) / 10. So "99999999999999999999" gives the maximum, and
        // with a minus sign its negation.
        value = value > (top - digit) / 10 ? top : value * 10 + digit;
    }
    return negative ? -value : value;
}

std::int64_t clampDelay(std::int64_t delay)
{
    // Negative gaps become 0, and gaps above 60000 become 60000.
    return std::clamp<std::int64_t>(delay, 0, maxDelayMs);
}

std::int64_t pauseMs(std::int64_t delay, int tempo)
{
    const std::int64_t d = clampDelay(delay);
    // A tempo of 0 or below becomes 1, so the division below is always defined.
    const std::int64_t t = std::clamp(tempo, 1, 30);
    const std::int64_t q = d / t;
    const std::int64_t twice = 2 * (d % t);
    // Rounding uses the remainder. For 11 ÷ 3, q = 3 and twice = 4 > 3, giving 4. For 5 ÷ 2, twice
    // equals t and q = 2 is even, giving 2. For 7 ÷ 2, q = 3 is odd, giving 4.
    if (twice > t || (twice == t && (q & 1)))
        return q + 1;
    return q;
}

void GapCounts::clear()
{
    // There is one counter per millisecond from 0 to 60000 (60001 entries), whatever the length of
    // the recording.
    counts_.assign(static_cast<std::size_t>(maxDelayMs) + 1, 0);
    total_ = 0;
}

void GapCounts::add(std::int64_t delay)
{
    // This lazy clear lets add work on a GapCounts that was never cleared.
    if (counts_.empty())
        clear();
    ++counts_[static_cast<std::size_t>(clampDelay(delay))];
    ++total_;
}

std::int64_t GapCounts::middle(std::int64_t none) const
{
    if (total_ == 0)
        return none;
    // For an even total this takes the lower middle. With gaps 100, 200, 300 and 400, middle is 1:
    // seen reaches 1 at 100 (not > 1) and 2 at 200, so the result is 200.
    const std::uint64_t middle = (total_ - 1) / 2;
    std::uint64_t seen = 0;
    for (std::size_t ms = 0; ms < counts_.size(); ++ms) {
        seen += counts_[ms];
        if (seen > middle)
            return static_cast<std::int64_t>(ms);
    }
    return none;
}

} // namespace recfile

bool RecordingReader::open(const QString &path)
{
    // Closing first resets all reader state. A failed open leaves atEnd_ true, so next answers
    // End.
    close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    file_.setFileName(path);
    // QFile's own buffering is off; chunk_ is the reader's only buffer.
    if (!file_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    atEnd_ = false;
    return true;
}

void RecordingReader::close()
{
    file_.close();
    chunk_ = QByteArray();
    pos_ = 0;
    line_.clear();
    overlong_ = false;
    atEnd_ = true;
    afterCR_ = false;
    emptyLines_ = 0;
    held_.reset();
}

bool RecordingReader::refill()
{
    chunk_.resize(chunkBytes);
    pos_ = 0;
    const qint64 got = file_.read(chunk_.data(), chunkBytes);
    // A read error (the file went away on a network folder) ends the file like its end does.
    if (got <= 0) {
        // With chunk_ empty, pos_ >= size holds, so next stops refilling and ends the file.
        chunk_.clear();
        return false;
    }
    chunk_.resize(got);
    return true;
}

bool RecordingReader::takeLine(std::optional<std::int64_t> &number)
{
    // An overlong line is handed out as a non-number even if it starts with digits, and it never
    // counts as blank.
    const bool overlong = overlong_;
    overlong_ = false;
    std::optional<std::int64_t> value;
    if (!overlong) {
        // A blank line is only counted here; returning false keeps next scanning for a content
        // line.
        if (line_.trimmed().isEmpty()) {
            line_.clear();
            ++emptyLines_;
            return false;
        }
        value = recfile::parseNumber(line_);
    }
    line_.clear();
    // Blank lines counted before this one go out first. For lines "5", "", "", "7", the calls give
    // 5, nullopt, nullopt, then 7. Blank lines at the end of the file are never handed out.
    held_ = value;
    handOut(number);
    return true;
}

RecordingReader::Status RecordingReader::handOut(std::optional<std::int64_t> &number)
{
    if (emptyLines_ > 0) {
        --emptyLines_;
        number = std::nullopt;
    } else {
        // The inner optional is nullopt when the held line was not a number.
        number = *held_;
        held_.reset();
    }
    return Status::Line;
}

RecordingReader::Status RecordingReader::next(std::optional<std::int64_t> &number)
{
    // A held line is served before any further reading, even after the end of the file was
    // reached.
    if (held_)
        return handOut(number);
    if (!file_.isOpen() || atEnd_)
        return Status::End;
    qint64 scanned = 0;
    for (;;) {
        if (scanned >= scanBudget)
            return Status::Busy;
        // At the end of the file the partial line is taken. If it is blank it is only counted, and
        // End is returned.
        if (pos_ >= chunk_.size() && !refill()) {
            atEnd_ = true;
            // A last line without its line end still counts; empty lines at the end do not.
            return takeLine(number) ? Status::Line : Status::End;
        }
        // afterCR_ survives a refill, so a CR LF split across two chunks still counts as one line
        // end.
        if (afterCR_ && chunk_.at(pos_) == '\n') {
            afterCR_ = false;
            ++pos_;
            ++scanned;
            continue;
        }
        afterCR_ = false;
        const char *begin = chunk_.constData() + pos_;
        const char *end = chunk_.constData() + chunk_.size();
        // The search is bounded by the remaining budget, so one call never scans more than
        // scanBudget bytes; this counts line ends too.
        end = std::min(end, begin + (scanBudget - scanned));
        const char *stop = std::find_if(begin, end, [](char c) {
            return c == '\r' || c == '\n';
        });
        const qsizetype length = stop - begin;
        // Bytes past the line's room are consumed but not stored, and overlong_ marks the line.
        const qsizetype room = std::max<qsizetype>(0, maxLineBytes - line_.size());
        line_.append(begin, std::min(length, room));
        if (length > room)
            overlong_ = true;
        pos_ += length;
        scanned += length;
        // stop == end means no line end was found in this span. Either the chunk is used up (the
        // next turn refills) or the budget is spent (the next turn answers Busy).
        if (stop != end) {
            // A lone CR or LF each ends a line. An LF right after a CR is skipped as part of the
            // same line end.
            afterCR_ = *stop == '\r';
            ++pos_;
            ++scanned;
            if (takeLine(number))
                return Status::Line;
        }
    }
}

} // namespace kalidon
