#pragma once

#include <QString>

namespace kalidon {

// The text box lays out each of its paragraphs whole, and its time grows with the square of
// a paragraph's length: one line of a megabyte would freeze the board for minutes. Over-long
// lines are therefore shown as several paragraphs, each but the last ended by an invisible
// marker character, and joined again whenever the text is read back from the box.

inline constexpr qsizetype longestShownLine = 1000;

// An invisible character the text does not hold, to mark the breaks in it; a null QChar
// when it holds them all, and is then shown unbroken.
QChar SoftBreakMarker(QStringView text);

// Lines separated by '\n' in and out; a line longer than longestShownLine is cut after a
// blank near that length where there is one, never inside a character.
QString BreakLongLines(const QString &text, QChar marker);

// The inverse: every marker directly followed by a paragraph end goes, with that end. The
// text box's own paragraph and line separators are taken as '\n'.
QString JoinLongLines(QStringView shown, QChar marker);

} // namespace kalidon
