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
    const qreal scale = std::min(page.width() / size.width(), page.height() / size.height());
    painter.scale(scale, scale);
    window.render(&painter, QPoint(), QRegion(QRect(QPoint(), window.size())),
            QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

bool PrintOnDefaultPrinter(QWidget &window)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return false;
    printer.setDocName(window.windowTitle());
    return PrintWindow(window, printer);
}

} // namespace kalidon
