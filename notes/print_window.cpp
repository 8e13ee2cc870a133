/*
 * Prints a widget by painting it again onto a printer page. PrintOnDefaultPrinter finds the
 * system's default printer, builds a high-resolution QPrinter for it, names the job after the
 * window title and passes it to PrintWindow. PrintWindow scales the window to fit the page and
 * reports whether the painter and the printer both finished without error.
 */
#include "notes/print_window.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>

namespace kalidon {

bool PrintWindow(QWidget &window, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QSizeF size = window.size();
    // The smaller ratio fits both sides and keeps the shape: a 600×400 window on a 4800×6000 page
    // gives min(8, 15) = 8, so the width fills the page and the height does not.
    const qreal scale = std::min(page.width() / size.width(), page.height() / size.height());
    painter.scale(scale, scale);
    // Renders the whole widget rectangle from its own origin, with its background and its
    // children, so the buttons are printed as well.
    window.render(&painter, QPoint(), QRegion(QRect(QPoint(), window.size())),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // end() finishes the page; an Error state on the printer after that still counts as a failure.
    return painter.end() && printer.printerState() != QPrinter::Error;
}

PrintOutcome PrintOnDefaultPrinter(QWidget &window)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return PrintOutcome::NoPrinter;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return PrintOutcome::Failed;
    printer.setDocName(window.windowTitle());
    return PrintWindow(window, printer) ? PrintOutcome::Printed : PrintOutcome::Failed;
}

} // namespace kalidon
