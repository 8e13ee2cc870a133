#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <variant>

namespace kalidon {

// What failed, as the code that found it knows it. The lower folders report these and never
// words: the windows turn them into the user's text (shell/problem_text.h).
enum class ProblemCode {
    None,

    // Why a file could not be written whole (a problem's cause).
    DiskFull,
    FileTooLarge,
    NoWritePermission,
    ReadOnlyDisk,
    NoSuchFolder,
    WriteFailed, // details: path, then the system's own words if any

    // Recordings. details: the path, then the system's words.
    RecordingNotMirrored, // the working file was not rewritten; the recording is in memory
    RecordingNotSaved,
    RecordingNotAFile,
    RecordingUnreadable,

    // Notes files. details: the path, then what the text counts (sizes, bytes, the line).
    NotesNotAFile,
    NotesTooLarge, // path, megabytes, lines
    NotesUnreadable, // path, the system's words
    NotesInvalidUtf8, // path, how many, first line, the stand-in shown
    NotesInvalidBytes,
};

struct Problem
{
    ProblemCode code = ProblemCode::None;
    // What the text names, in order: a path first where there is one, then numbers or the
    // system's own words.
    QStringList details;
    // Why, when the failure has a cause of its own (a save that failed on a full disk).
    ProblemCode cause = ProblemCode::None;

    QString detail(qsizetype i) const { return details.value(i); }
};

// A value, or the problem that kept it from being made.
template <class T>
class [[nodiscard]] Result
{
public:
    Result(T value) : state_(std::move(value)) { }

    Result(Problem problem) : state_(std::move(problem)) { }

    bool ok() const { return state_.index() == 0; }

    explicit operator bool() const { return ok(); }

    const T &value() const { return std::get<0>(state_); }

    T &value() { return std::get<0>(state_); }

    const Problem &problem() const { return std::get<1>(state_); }

private:
    std::variant<T, Problem> state_;
};

// Done, or the problem that stopped it.
template <>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;

    Result(Problem problem) : problem_(std::move(problem)) { }

    bool ok() const { return !problem_; }

    explicit operator bool() const { return ok(); }

    const Problem &problem() const { return *problem_; }

private:
    std::optional<Problem> problem_;
};

} // namespace kalidon
