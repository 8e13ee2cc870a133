#pragma once

class QPrinter;
class QWidget;

namespace kalidon {

// Draws the window, its buttons included, across the printable width of the page. It is
// painted again at the printer's resolution rather than copied from the screen, so the
// letters stay sharp. False when the printer cannot be drawn on or the job fails.
bool PrintWindow(QWidget &window, QPrinter &printer);

// The same on the system's default printer; false when there is none.
bool PrintOnDefaultPrinter(QWidget &window);

} // namespace kalidon
