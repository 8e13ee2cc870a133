#include "shell/region.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace kalidon {

namespace {

// Visible spans of one row as [begin, end) pairs, appended to spans.
void VisibleSpans(const QRgb *line, int width, QRgb key, std::vector<int> &spans)
{
    int x = 0;
    while (x < width) {
        while (x < width && IsKeyColour(line[x], key))
            ++x;
        if (x == width)
            break;
        const int begin = x;
        while (x < width && !IsKeyColour(line[x], key))
            ++x;
        spans.push_back(begin);
        spans.push_back(x);
    }
}

} // namespace

QRegion RegionFromPicture(const QImage &picture, QRgb keyColour)
{
    if (picture.isNull())
        return {};

    // RGB32 and ARGB32 share one layout and are read as they are. Anything else becomes
    // ARGB32, not premultiplied, so a translucent key-coloured pixel keeps its colour.
    const QImage image =
            picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32
            ? picture
            : picture.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();

    // Rows with identical spans are merged into one band: the region comes out in the
    // sorted, coalesced form setRects() expects, and an outline that only changes near the
    // top costs a handful of rectangles instead of one per row.
    std::vector<QRect> rects;
    std::vector<int> band;
    std::vector<int> row;
    int bandTop = 0;
    auto flush = [&](int bandBottom) {
        for (std::size_t i = 0; i < band.size(); i += 2)
            rects.emplace_back(band[i], bandTop, band[i + 1] - band[i], bandBottom - bandTop);
    };
    for (int y = 0; y < height; ++y) {
        row.clear();
        VisibleSpans(reinterpret_cast<const QRgb *>(image.constScanLine(y)), width, keyColour, row);
        if (y > 0 && row == band)
            continue;
        flush(y);
        band.swap(row);
        bandTop = y;
    }
    flush(height);

    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion ShapeWindow(QWidget &window, const QImage &picture, QRgb keyColour)
{
    const QRegion region = RegionFromPicture(picture, keyColour);
    if (region.isEmpty()) {
        window.clearMask();
        return region;
    }
    // Takes effect when the window is first shown, so it is set before that.
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setMask(region);
    return region;
}

void PaintInside(QPainter &painter, const QRegion &outline, const QPixmap &picture)
{
    painter.save();
    // A picture of another density than the screen's (a user's skin) is scaled smoothly.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!outline.isEmpty())
        painter.setClipRegion(outline);
    painter.drawPixmap(0, 0, picture);
    painter.restore();
}

} // namespace kalidon
