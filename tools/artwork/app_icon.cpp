/*
 * Draws the program's icon, a small wooden organ with a note above it, from one list of filled
 * shapes on a 32-unit square. Design builds that list in a large or a small variant. PaintAppIcon
 * scales the list onto a transparent image, and AppIconSvg writes the large variant as SVG
 * elements. Boxes go out as SVG rects with an optional rx. Ovals and polygons are first turned
 * into a QPainterPath by PathOf, and SvgPath then spells that path out as SVG path data.
 */
#include "app_icon.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace kalidon::artwork {

namespace {

// One filled shape on a 32-unit square; the same list paints the PNGs and writes the SVG.
struct Shape
{
    // Kind decides how PathOf and AppIconSvg read points and corner: a box becomes a rounded
    // rectangle or an SVG rect, while an oval or a polygon becomes path data.
    enum Kind { Box, Oval, Polygon } kind;

    std::vector<QPointF> points; // Box: top-left and size; Oval: centre and radii
    QColor fill;
    // A transparent edge means no outline at all: the painter sets no pen, and the SVG gets stroke
    // none with no stroke width.
    QColor edge = Qt::transparent;
    qreal corner = 0; // Box only
};

const QColor caseEdge(64, 32, 16);
const QColor caseWood(128, 64, 32);
const QColor lidWood(176, 104, 48);
const QColor lampRed(255, 0, 0);
const QColor lampGreen(0, 128, 0);
const QColor keyWhite(255, 255, 255);
const QColor keyGap(128, 128, 128);
const QColor keyBlack(0, 0, 0);
const QColor noteBlue(0, 0, 255);
const QColor stemBlue(0, 0, 128);

// Builds a box shape: points holds the top-left corner, then the width and height stored as a
// point.
Shape Box(qreal x,
        qreal y,
        qreal w,
        qreal h,
        QColor fill,
        QColor edge = Qt::transparent,
        qreal corner = 0)
{
    return {Shape::Box, {{x, y}, {w, h}}, fill, edge, corner};
}

// Small icons keep every edge on an even unit, so at 16 px each lands on a whole pixel.
std::vector<Shape> Design(bool small)
{
    std::vector<Shape> shapes;
    // Small keys are 6 wide from x 4, so key k spans 4+6k to 8+6k and the 2-unit gap after it ends
    // at 10+6k. The grey backing runs from 4 to 28. Large keys are 4 wide from x 2 with a 1-unit
    // gap, and all seven end at 30.
    const int whiteKeys = small ? 4 : 7;
    const qreal keyWidth = small ? 6 : 4;
    const qreal keysLeft = small ? 4 : 2;
    const qreal keysTop = 18;
    const qreal keysBottom = small ? 30 : 29;
    // The wooden case with its darker edge and lighter lid, and two lamps on the lid.
    if (small) {
        shapes.push_back(Box(0, 12, 32, 20, caseEdge));
        shapes.push_back(Box(2, 16, 28, 14, caseWood));
    } else {
        // The large case is offset by half a unit, so its 1-unit outline straddles the half-unit
        // line and covers 1 to 2 on the left.
        shapes.push_back(Box(1.5, 11.5, 29, 19, caseWood, caseEdge, 2));
    }
    shapes.push_back(Box(2, 12, 28, 4, lidWood));
    shapes.push_back(small ? Box(4, 12, 4, 2, lampRed) : Box(5, 13, 3, 2, lampRed));
    shapes.push_back(small ? Box(10, 12, 4, 2, lampGreen) : Box(10, 13, 3, 2, lampGreen));
    // White keys with a grey gap, then the black keys over them, centred on a gap.
    shapes.push_back(Box(keysLeft, keysTop, whiteKeys * keyWidth, keysBottom - keysTop, keyGap));
    for (int k = 0; k < whiteKeys; ++k) {
        const qreal gap = small ? 2 : 1;
        shapes.push_back(Box(
                keysLeft + k * keyWidth, keysTop, keyWidth - gap, keysBottom - keysTop, keyWhite));
    }
    // Each index names the white key whose gap the black key sits at. For the large design with k
    // 0, gapEnd is 6 and the black key spans 4 to 7, centred on the gap from 5 to 6. For the small
    // design with k 0, gapEnd is 10 and the black key spans 6 to 10.
    const std::vector<int> black = small ? std::vector<int>{0, 2} : std::vector<int>{0, 1, 3, 4, 5};
    for (int k : black) {
        const qreal gapEnd = keysLeft + (k + 1) * keyWidth;
        shapes.push_back(small ? Box(gapEnd - 4, keysTop, 4, 6, keyBlack)
                               : Box(gapEnd - 2, keysTop, 3, 6, keyBlack));
    }
    // A note above the case: a tilted head, its stem and a flag.
    if (small) {
        shapes.push_back(Box(16, 6, 6, 4, noteBlue));
        shapes.push_back(Box(20, 0, 2, 8, stemBlue));
        shapes.push_back(Box(22, 0, 4, 2, stemBlue));
        shapes.push_back(Box(24, 2, 2, 2, stemBlue));
    } else {
        shapes.push_back({Shape::Polygon,
                {{21, 0}, {23, 0}, {26, 3}, {26, 7}, {24.5, 4.5}, {23, 3.5}, {23, 8}, {21, 8}},
                stemBlue});
        shapes.push_back({Shape::Oval, {{19, 8}, {3, 2.2}}, noteBlue, stemBlue});
    }
    return shapes;
}

QPainterPath PathOf(const Shape &s)
{
    QPainterPath path;
    switch (s.kind) {
    case Shape::Box:
        // The corner is passed as an absolute radius in design units, and the same value becomes
        // the SVG rx.
        path.addRoundedRect(
                QRectF(s.points[0], QSizeF(s.points[1].x(), s.points[1].y())), s.corner, s.corner);
        break;
    case Shape::Oval: {
        // Tilted the way a written note head leans.
        QPainterPath oval;
        oval.addEllipse(QPointF(0, 0), s.points[1].x(), s.points[1].y());
        // The ellipse is built at the origin. Because translate is called before rotate, each
        // point is rotated about the ellipse's own centre first and only then moved to points[0].
        QTransform t;
        t.translate(s.points[0].x(), s.points[0].y());
        t.rotate(-20);
        path = t.map(oval);
        break;
    }
    case Shape::Polygon:
        path.addPolygon(QPolygonF(QList<QPointF>(s.points.begin(), s.points.end())));
        // Closing the subpath joins the last vertex back to the first, so the note's flag outline
        // needs no repeated point.
        path.closeSubpath();
        break;
    }
    return path;
}

QString Colour(const QColor &c)
{
    // Fully transparent colours become none, so the SVG neither fills nor strokes them; all others
    // are written as #rrggbb.
    return c.alpha() == 0 ? QStringLiteral("none") : c.name();
}

QString Number(qreal v)
{
    // Six significant digits keep values such as 24.5 or 2.2 short; unrounded transform results
    // from the tilted oval are cut to that precision.
    return QString::number(v, 'g', 6);
}

QString SvgPath(const QPainterPath &path)
{
    QStringList d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const QString point = Number(e.x) + u' ' + Number(e.y);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            // A move after the first one also closes the previous subpath, and the Z appended
            // after the loop closes the last one.
            d << (d.isEmpty() ? QStringLiteral("M ") : QStringLiteral("Z M ")) + point;
            break;
        case QPainterPath::LineToElement:
            d << QStringLiteral("L ") + point;
            break;
        case QPainterPath::CurveToElement:
            // Qt stores a cubic curve as this element, holding the first control point, followed
            // by two data elements. Those two are written bare, so together they read C c1 c2 end.
            d << QStringLiteral("C ") + point;
            break;
        case QPainterPath::CurveToDataElement:
            d << point;
            break;
        }
    }
    d << QStringLiteral("Z");
    return d.join(u' ');
}

} // namespace

QImage PaintAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Icons under 32 px use the small design and no antialiasing, so its even-unit edges land on
    // whole pixels. At 16 px the scale is 0.5, and x 4 becomes pixel 2.
    const bool small = size < 32;
    p.setRenderHint(QPainter::Antialiasing, !small);
    p.scale(size / 32.0, size / 32.0);
    for (const Shape &s : Design(small)) {
        p.setBrush(s.fill);
        p.setPen(s.edge.alpha() == 0 ? QPen(Qt::NoPen) : QPen(s.edge, 1));
        p.drawPath(PathOf(s));
    }
    p.end();
    // Painting happens in the premultiplied format; the result is handed back as plain ARGB32.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray AppIconSvg()
{
    // The 32-unit viewBox shown at 256 px scales the design eightfold, the same units PaintAppIcon
    // scales by size/32.
    QString svg =
            QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                           "viewBox=\"0 0 32 32\">\n");
    for (const Shape &s : Design(false)) {
        const QString paint =
                QStringLiteral(" fill=\"%1\" stroke=\"%2\"%3")
                        .arg(Colour(s.fill), Colour(s.edge),
                                s.edge.alpha() ? QStringLiteral(" stroke-width=\"1\"") : QString());
        switch (s.kind) {
        case Shape::Box:
            svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"%5%6/>\n")
                           .arg(Number(s.points[0].x()), Number(s.points[0].y()),
                                   Number(s.points[1].x()), Number(s.points[1].y()),
                                   s.corner > 0 ? QStringLiteral(" rx=\"%1\"").arg(Number(s.corner))
                                                : QString(),
                                   paint);
            break;
        case Shape::Oval:
        case Shape::Polygon:
            svg += QStringLiteral("  <path d=\"%1\"%2/>\n").arg(SvgPath(PathOf(s)), paint);
            break;
        }
    }
    svg += QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

} // namespace kalidon::artwork
