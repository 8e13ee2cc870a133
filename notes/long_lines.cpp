/*
 * Cuts every line longer than longestShownLine into pieces, each but the last ended by a marker
 * and a newline, and joins such pieces back together. The marker is a character the text does not
 * contain, so a marker followed by a paragraph end can only be one of these breaks. Breaking
 * returns the text unchanged when the marker is null or no line is too long.
 */
#include "notes/long_lines.h"

#include <array>

namespace kalidon {

namespace {

// Where a cut may fall: not between the halves of a surrogate pair, nor before a mark (a
// Hebrew point) that belongs to the letter before it.
bool MayCutBefore(QStringView line, qsizetype at)
{
    // Callers pass at no greater than longestShownLine, which is below the line's size, so the
    // index is in range.
    const QChar c = line[at];
    if (c.isLowSurrogate())
        return false;
    switch (c.category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return false;
    default:
        return true;
    }
}

// The length of the next piece of a line that is longer than longestShownLine.
qsizetype PieceLength(QStringView rest)
{
    constexpr qsizetype lookBack = 200;
    // Looks for a blank among the 200 positions below the limit; with a blank at index 899 the
    // piece is 900 long and ends with that blank.
    for (qsizetype at = longestShownLine; at > longestShownLine - lookBack; --at) {
        if (rest[at - 1] == u' ' && MayCutBefore(rest, at))
            return at;
    }
    // With no blank near the limit, any cut that does not split a character is taken.
    for (qsizetype at = longestShownLine; at > 1; --at) {
        if (MayCutBefore(rest, at))
            return at;
    }
    // Reached only when every candidate position is a mark or a low surrogate.
    return longestShownLine;
}

} // namespace

QChar SoftBreakMarker(QStringView text)
{
    // Zero-width space, word joiner, zero-width no-break space: none of them shows.
    static constexpr std::array<char16_t, 3> candidates{u'\u200b', u'\u2060', u'\ufeff'};
    for (const char16_t c : candidates) {
        if (!text.contains(QChar(c)))
            return QChar(c);
    }
    // A null QChar means all three candidates already occur in the text.
    return QChar();
}

QString BreakLongLines(const QString &text, QChar marker)
{
    if (marker.isNull())
        return text;
    const QStringView all(text);
    bool anyTooLong = false;
    // The <= also visits the empty line after a final '\n'.
    for (qsizetype from = 0; from <= all.size() && !anyTooLong;) {
        qsizetype to = all.indexOf(u'\n', from);
        if (to < 0)
            to = all.size();
        // A line of exactly 1000 characters is not too long.
        anyTooLong = to - from > longestShownLine;
        from = to + 1;
    }
    if (!anyTooLong)
        return text;

    QString shown;
    // Each break adds two characters: the marker and the '\n'.
    shown.reserve(text.size() + text.size() / longestShownLine * 2 + 2);
    for (qsizetype from = 0; from <= all.size();) {
        qsizetype to = all.indexOf(u'\n', from);
        if (to < 0)
            to = all.size();
        QStringView line = all.sliced(from, to - from);
        while (line.size() > longestShownLine) {
            const qsizetype piece = PieceLength(line);
            shown.append(line.first(piece));
            shown.append(marker);
            shown.append(u'\n');
            line = line.sliced(piece);
        }
        shown.append(line);
        // A '\n' is written only where the input had one, so a text without a final newline keeps
        // none.
        if (to < all.size())
            shown.append(u'\n');
        from = to + 1;
    }
    return shown;
}

QString JoinLongLines(QStringView shown, QChar marker)
{
    QString text;
    text.reserve(shown.size());
    auto isParagraphEnd = [](QChar c) {
        return c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
    };
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar c = shown[i];
        // A marker not followed by a paragraph end is ordinary text and is kept.
        if (!marker.isNull() && c == marker && i + 1 < shown.size()
                && isParagraphEnd(shown[i + 1])) {
            // Skips the paragraph end, so both it and the marker are dropped and the pieces join.
            ++i;
            continue;
        }
        text.append(isParagraphEnd(c) ? QChar(u'\n') : c);
    }
    return text;
}

} // namespace kalidon
