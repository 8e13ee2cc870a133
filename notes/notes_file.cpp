#include "notes/notes_file.h"

#include "common/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace kalidon {

namespace {

constexpr char codecName[] = "windows-1255";
constexpr QChar replacement(0xfffd);
// Enough for the message; a text full of emoji need not list them all.
constexpr qsizetype maxReported = 5;

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Every character some byte decodes to, as a table over UTF-16 units. Windows-1255 is one
// byte per character, so a character outside it cannot survive a save.
std::vector<bool> EncodableCharacters()
{
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<char>(i);
    QStringDecoder decoder(codecName);
    std::vector<bool> encodable(0x10000, false);
    const QString chars = decoder.decode(all);
    for (const QChar c : chars) {
        if (c != replacement)
            encodable[c.unicode()] = true;
    }
    return encodable;
}

// The first few characters of text that Windows-1255 has no byte for, and the line of
// the first of them. Only runs when a save was refused.
void FindUnencodable(QStringView text, NotesEncoding &result)
{
    const std::vector<bool> encodable = EncodableCharacters();
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\n')
            ++line;
        const bool pair =
                c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (!pair && encodable[c.unicode()])
            continue;
        const QStringView bad = text.mid(i, pair ? 2 : 1);
        if (result.firstBadLine == 0)
            result.firstBadLine = line;
        if (!result.unencodable.contains(bad))
            result.unencodable += bad;
        if (result.unencodable.size() >= maxReported)
            return;
        if (pair)
            ++i;
    }
}

// Qt 6.4's QSaveFile::commit() closes without looking at what its last flush did, so a
// full disk would swap a cut-off file in for the old one. Flushing first catches that; an
// uncommitted QSaveFile throws its temporary file away.
bool WriteWhole(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

} // namespace

QString NotesFromBytes(const QByteArray &bytes, qsizetype *invalidBytes)
{
    QStringDecoder decoder(codecName);
    const QString decoded = decoder.decode(bytes);
    if (invalidBytes)
        *invalidBytes = decoded.count(replacement);

    QString text;
    text.reserve(decoded.size() + 1);
    const QChar *c = decoded.constData();
    const QChar *end = c + decoded.size();
    while (c != end) {
        const QChar *lineStart = c;
        while (c != end && !IsLineEnd(*c))
            ++c;
        text.append(lineStart, c - lineStart);
        // The last line needs no line end of its own to count as a line.
        if (c != end && *c == u'\r' && c + 1 != end && c[1] == u'\n')
            ++c;
        if (c != end)
            ++c;
        text.append(u'\n');
    }
    return text;
}

NotesRead ReadNotesFile(const QString &path)
{
    NotesRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    result.opened = true;
    const QByteArray bytes = file.readAll();
    result.complete = file.error() == QFileDevice::NoError;
    result.text = NotesFromBytes(bytes, &result.invalidBytes);
    return result;
}

NotesEncoding EncodeNotes(const QString &text)
{
    // One pass into a buffer of the final size: a megabyte of short lines is common enough.
    QString lines;
    lines.reserve(text.size() + text.count(u'\n') + 2);
    qsizetype from = 0;
    for (qsizetype at; (at = text.indexOf(u'\n', from)) >= 0; from = at + 1) {
        lines.append(QStringView(text).mid(from, at - from));
        lines.append(u"\r\n");
    }
    lines.append(QStringView(text).mid(from));
    lines.append(u"\r\n");

    NotesEncoding result;
    QStringEncoder encoder(codecName);
    QByteArray bytes = encoder.encode(lines);
    // A fallback mapping would encode without an error and still change the text, so the
    // bytes must also read back as the very same text.
    if (!encoder.hasError()) {
        QStringDecoder decoder(codecName);
        if (decoder.decode(bytes) == lines) {
            result.bytes = std::move(bytes);
            return result;
        }
    }
    FindUnencodable(text, result);
    if (result.unencodable.isEmpty()) {
        // Not expected with a one-byte code page; refuse rather than write a changed text.
        result.unencodable = replacement;
        result.firstBadLine = 1;
    }
    return result;
}

NotesWrite WriteNotesFile(const QString &path, const QString &text)
{
    NotesWrite result;
    const NotesEncoding encoded = EncodeNotes(text);
    if (!encoded.ok()) {
        result.unencodable = encoded.unencodable;
        result.firstBadLine = encoded.firstBadLine;
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (!WriteWhole(file, encoded.bytes)) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

QString NotesSavePath(const QString &chosen)
{
    static const QString suffix = QStringLiteral(".tav");
    return chosen.endsWith(suffix, Qt::CaseInsensitive) ? chosen : chosen + suffix;
}

bool InstallDefaultNotesFile(const Folders &folders)
{
    const QString name = QString::fromLatin1(defaultNotesName);
    if (folders.program.isEmpty())
        return false;
    const QString target = QDir(folders.program).filePath(name);
    if (QFileInfo::exists(target))
        return true;
    QFile source(QDir(folders.data).filePath(name));
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    QSaveFile copy(target);
    return copy.open(QIODevice::WriteOnly) && WriteWhole(copy, bytes);
}

} // namespace kalidon
