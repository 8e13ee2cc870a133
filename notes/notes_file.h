#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

namespace kalidon {

struct Folders;

// Notes files (".tav"): Windows-1255 text with CR LF line ends, so they open on the
// original platform too. In memory a board text separates its lines with '\n', as the
// text box hands it out; whether the file's last line had its line end is kept beside it,
// so that a file loaded and saved unchanged comes back byte for byte.

// A notes file holds a few pages of melodies. Anything near these limits is no notes file,
// and the board would take seconds to show it.
inline constexpr qint64 maxNotesFileBytes = 1 << 20;
inline constexpr qsizetype maxNotesFileLines = 20000;

struct NotesText
{
    QString text;
    // The last line ended in a line end. A board text that was never read from a file gets
    // one, as every line of a notes file should.
    bool finalLineEnd = true;
    // The file was UTF-8 (a byte order mark, or multi-byte sequences and nothing else).
    bool utf8 = false;
    // Bytes that stand for no character; each became U+FFFD, the rest is intact.
    qsizetype invalidBytes = 0;
    // 1-based line of the first of them, 0 when there is none.
    int firstInvalidLine = 0;
};

// Splits at CR LF, and at a lone CR or LF as other editors write them.
NotesText DecodeNotes(const QByteArray &bytes);

struct NotesRead
{
    enum class Status {
        Read,
        Missing,
        NotAFile, // a folder, pipe or device: never opened, it could block the program
        TooLarge, // more than maxNotesFileBytes or maxNotesFileLines
        Unreadable,
    };

    Status status = Status::Missing;
    NotesText notes;
    // The system's reason when Unreadable.
    QString reason;

    bool ok() const { return status == Status::Read; }
};

NotesRead ReadNotesFile(const QString &path);

// What the user is told about a notes file that was not read whole and clean: why it was
// refused, or which bytes are no characters. No problem (code None) for a good file and for
// a missing one.
Problem NotesReadProblem(const NotesRead &read, const QString &path);

struct NotesEncoding
{
    // The text, with CR LF between lines and after the last when asked; empty when
    // something could not be encoded.
    QByteArray bytes;
    // The characters (at most a handful, each once) that Windows-1255 has no byte for.
    QString unencodable;
    // 1-based line of the first of them, 0 when there is none.
    int firstBadLine = 0;

    bool ok() const { return unencodable.isEmpty(); }
};

// A save never swaps a character for a stand-in: text that does not survive the trip
// through Windows-1255 unchanged is refused, and the caller says which characters. A file
// read as UTF-8 is saved as Windows-1255 too, like every notes file.
NotesEncoding EncodeNotes(const QString &text, bool finalLineEnd = true);

struct NotesWrite
{
    bool ok = false;
    QString unencodable;
    int firstBadLine = 0;
    // Why the file could not be written, for the user.
    QString error;
};

// Written whole through QSaveFile: until the new text is complete on disk, the old file
// stays as it was.
NotesWrite WriteNotesFile(const QString &path, const QString &text, bool finalLineEnd = true);

// The path a save writes: ".tav" is added unless the name already ends in it (any case).
QString NotesSavePath(const QString &chosen);

// The default notes file's name; the board reads it from the program folder.
inline constexpr char defaultNotesName[] = "dvash.tav";

// Puts the shipped default notes file into the program folder when none is there yet, so
// the board opens with melodies on the first run. False only when a copy was needed and
// failed; a user's own file (or whatever else holds that name) is never replaced.
bool InstallDefaultNotesFile(const Folders &folders);

} // namespace kalidon
