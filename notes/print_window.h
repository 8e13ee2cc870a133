#pragma once

class QPrinter;
class QWidget;

namespace kalidon {

enum class PrintOutcome {
    Printed,
    NoPrinter,
    Failed, // a printer that cannot be used, or a job that went wrong
};

// Draws the window, its buttons included, across the printable width of the page. It is
// painted again at the printer's resolution rather than copied from the screen, so the
// letters stay sharp. False when the printer cannot be drawn on or the job fails.
bool PrintWindow(QWidget &window, QPrinter &printer);

// The same on the system's default printer.
PrintOutcome PrintOnDefaultPrinter(QWidget &window);

} // namespace kalidon
