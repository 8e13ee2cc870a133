#pragma once

#include <QByteArray>
#include <QString>

namespace kalidon {

// The key chart as a one-page PDF (A4 across), painted for the page rather than copied from
// the screen: its letters stay text, so the file can be searched and stays sharp at any
// size. Empty when nothing could be drawn.
QByteArray ChartPdf();

struct ChartPdfWrite
{
    bool ok = false;
    // The system's reason when not ok.
    QString error;
};

// Writes the chart's PDF whole: the old file stays when anything fails.
ChartPdfWrite WriteChartPdf(const QString &path);

} // namespace kalidon
