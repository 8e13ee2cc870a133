#pragma once

class QApplication;
class QPalette;

namespace kalidon {

// Kalidon's own colours for its plain windows (options, help, questions and answers, its
// dialogs). Those windows set a background of their own here and there; with the desktop's
// colours beside it, a dark theme put white text on their light backgrounds.
QPalette KalidonPalette();

// The program's look, whatever the desktop's theme: Fusion with KalidonPalette().
void UseKalidonLook(QApplication &app);

} // namespace kalidon
