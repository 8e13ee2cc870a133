#pragma once

// The notes board's window and controls keep the names they have always had as object
// names: tests, and anyone looking the running window over, find each one by that name.
namespace kalidon::notes_board_names {

inline constexpr char window[] = "Form2";
inline constexpr char text[] = "Text1";
// Shows the name of the notes file last read, or that there is none.
inline constexpr char fileNameLabel[] = "Label1";
inline constexpr char loadButton[] = "Command1";
inline constexpr char saveButton[] = "Command4";
inline constexpr char webButton[] = "Command3";
// Shown while the text can be typed in; a click locks it.
inline constexpr char lockIcon[] = "Image2";
// Shown while the text is locked; a click unlocks it.
inline constexpr char unlockIcon[] = "Image3";
inline constexpr char clearIcon[] = "Image4";
// Play-along: the organ lights the next key of the melody line and waits for it.
inline constexpr char playAlongButton[] = "playAlongButton";
// Plays the melody line once, slowly, before the user plays it.
inline constexpr char listenButton[] = "listenButton";
// How a line played along went, and the melody's end.
inline constexpr char playNote[] = "playNote";

} // namespace kalidon::notes_board_names
