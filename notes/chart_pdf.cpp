/*
 * Paints the key chart into a PDF held in memory, scaled to fit the page, then writes those bytes
 * to a file through QSaveFile and returns the error text when a step fails.
 */
#include "notes/chart_pdf.h"

#include "notes/chart_picture.h"
#include "shell/regular_file.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace kalidon {

QByteArray ChartPdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("תרשים תוים - קלידון"));
        writer.setCreator(QStringLiteral("קלידון"));
        writer.setResolution(1200);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        // Across the printable width, at the top of the page as a printout would have it.
        const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
        const QSizeF chart = chartPictureSize;
        // The smaller ratio keeps the chart's proportions: A4 across with 12 mm margins is about
        // 12898 by 8787 pixels at 1200 dpi, giving 32.2 across and 73.8 down, so the width
        // decides.
        const qreal scale = std::min(page.width() / chart.width(), page.height() / chart.height());
        painter.scale(scale, scale);
        PaintChart(painter);
        if (!painter.end())
            return {};
    }
    return buffer.data();
}

ChartPdfWrite WriteChartPdf(const QString &path)
{
    ChartPdfWrite result;
    const QByteArray pdf = ChartPdf();
    if (pdf.isEmpty()) {
        result.error = QStringLiteral("לא ניתן לצייר את התרשים");
        return result;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !WriteWhole(file, pdf)) {
        result.error = file.errorString();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace kalidon
