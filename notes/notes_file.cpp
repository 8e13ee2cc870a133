#include "notes/notes_file.h"

#include "common/folders.h"
#include "shell/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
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

// Multi-byte sequences and nothing that is not UTF-8. Windows-1255 Hebrew is almost never
// valid UTF-8: its letters are lead bytes that want continuation bytes after them.
bool LooksLikeUtf8(QByteArrayView bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char b) {
            return static_cast<unsigned char>(b) < 0x80;
        }))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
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

} // namespace

NotesText DecodeNotes(const QByteArray &bytes)
{
    NotesText result;
    QByteArrayView body(bytes);
    const bool bom = body.startsWith("\xef\xbb\xbf");
    if (bom)
        body = body.sliced(3);
    QString decoded;
    if (bom || LooksLikeUtf8(body)) {
        result.utf8 = true;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        decoded = decoder.decode(body);
    } else {
        QStringDecoder decoder(codecName);
        decoded = decoder.decode(body);
    }
    result.invalidBytes = decoded.count(replacement);

    QString &text = result.text;
    text.reserve(decoded.size());
    const QChar *c = decoded.constData();
    const QChar *end = c + decoded.size();
    result.finalLineEnd = false;
    while (c != end) {
        const QChar *lineStart = c;
        while (c != end && !IsLineEnd(*c))
            ++c;
        text.append(lineStart, c - lineStart);
        if (c == end)
            break;
        if (*c == u'\r' && c + 1 != end && c[1] == u'\n')
            ++c;
        ++c;
        // The last line end belongs to the last line: it makes no empty line of its own.
        if (c == end)
            result.finalLineEnd = true;
        else
            text.append(u'\n');
    }
    if (result.invalidBytes > 0) {
        const qsizetype first = text.indexOf(replacement);
        result.firstInvalidLine = static_cast<int>(QStringView(text).first(first).count(u'\n')) + 1;
    }
    return result;
}

NotesRead ReadNotesFile(const QString &path)
{
    NotesRead result;
    const RegularFileRead file = ReadRegularFile(path, maxNotesFileBytes);
    switch (file.status) {
    case RegularFileRead::Status::Read:
        break;
    case RegularFileRead::Status::Missing:
        result.status = NotesRead::Status::Missing;
        return result;
    case RegularFileRead::Status::NotAFile:
        result.status = NotesRead::Status::NotAFile;
        return result;
    case RegularFileRead::Status::TooLarge:
        result.status = NotesRead::Status::TooLarge;
        return result;
    case RegularFileRead::Status::Unreadable:
        result.status = NotesRead::Status::Unreadable;
        result.reason = file.reason;
        return result;
    }
    result.notes = DecodeNotes(file.bytes);
    if (result.notes.text.count(u'\n') >= maxNotesFileLines) {
        result.notes = NotesText();
        result.status = NotesRead::Status::TooLarge;
        return result;
    }
    result.status = NotesRead::Status::Read;
    return result;
}

Problem NotesReadProblem(const NotesRead &read, const QString &path)
{
    switch (read.status) {
    case NotesRead::Status::Missing:
        return {};
    case NotesRead::Status::NotAFile:
        return {ProblemCode::NotesNotAFile, {path}};
    case NotesRead::Status::TooLarge:
        return {ProblemCode::NotesTooLarge,
                {path, QString::number(maxNotesFileBytes >> 20),
                        QString::number(maxNotesFileLines)}};
    case NotesRead::Status::Unreadable:
        return {ProblemCode::NotesUnreadable, {path, read.reason}};
    case NotesRead::Status::Read:
        break;
    }
    if (read.notes.invalidBytes == 0)
        return {};
    return {read.notes.utf8 ? ProblemCode::NotesInvalidUtf8 : ProblemCode::NotesInvalidBytes,
            {path, QString::number(read.notes.invalidBytes),
                    QString::number(read.notes.firstInvalidLine), QString(replacement)}};
}

NotesEncoding EncodeNotes(const QString &text, bool finalLineEnd)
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
    if (finalLineEnd)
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

NotesWrite WriteNotesFile(const QString &path, const QString &text, bool finalLineEnd)
{
    NotesWrite result;
    const NotesEncoding encoded = EncodeNotes(text, finalLineEnd);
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
    return InstallShippedFile(folders.program, folders.data, QString::fromLatin1(defaultNotesName),
            maxNotesFileBytes);
}

} // namespace kalidon
