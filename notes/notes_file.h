#pragma once

#include <QByteArray>
#include <QString>

namespace kalidon {

struct Folders;

// Notes files (".tav"): Windows-1255 text with CR LF line ends, so they open on the
// original platform too. In memory a board text separates its lines with '\n', as the
// text box hands it out.

struct NotesRead
{
    // Every line of the file followed by '\n'.
    QString text;
    bool opened = false;
    // False when reading broke off; text then holds what came before.
    bool complete = false;
    // Bytes that are no Windows-1255 character; each became U+FFFD, the rest is intact.
    qsizetype invalidBytes = 0;
};

// Splits at CR LF, and at a lone CR or LF as other editors write them.
QString NotesFromBytes(const QByteArray &bytes, qsizetype *invalidBytes = nullptr);
NotesRead ReadNotesFile(const QString &path);

struct NotesEncoding
{
    // The text, then one CR LF; empty when something could not be encoded.
    QByteArray bytes;
    // The characters (at most a handful, each once) that Windows-1255 has no byte for.
    QString unencodable;
    // 1-based line of the first of them, 0 when there is none.
    int firstBadLine = 0;

    bool ok() const { return unencodable.isEmpty(); }
};

// A save never swaps a character for a stand-in: text that does not survive the trip
// through Windows-1255 unchanged is refused, and the caller says which characters.
NotesEncoding EncodeNotes(const QString &text);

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
NotesWrite WriteNotesFile(const QString &path, const QString &text);

// The path a save writes: ".tav" is added unless the name already ends in it (any case).
QString NotesSavePath(const QString &chosen);

// The default notes file, opened by its bare name in the working directory.
inline constexpr char defaultNotesName[] = "dvash.tav";

// Puts the shipped default notes file into the program folder when none is there yet, so
// the board opens with melodies on the first run. False only when a copy was needed and
// failed; a user's own file is never replaced.
bool InstallDefaultNotesFile(const Folders &folders);

} // namespace kalidon
