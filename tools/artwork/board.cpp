/*
 * Builds the notes board's outline and paints its picture. BoardOutline merges the plaque, its
 * name tab, the ledge, the stem and the foot into one path. Filleted inside corners join each part
 * to the next. isHole and holeCount test pixel centres against that path. PaintBoard paints the
 * surface, ledge, inset trim, icon seats, engraved notes and control frames in that order, each
 * over the last. It then nudges every pure-red pixel off red, so that colour remains free for
 * holes.
 */
#include "board.h"

#include <QPainter>
#include <QRadialGradient>

namespace kalidon::artwork {

namespace {

// Where the board lays its controls; the picture keeps these places calm.
const QRectF notesText(62, 22, 157, 66);
const QRectF fileName(112, 8, 57, 15);
const QRectF buttons(72, 92, 142, 17);
const QPointF lockCentre(48, 41);
const QPointF clearCentre(240, 32);

const QRectF plaque(6, 12, 271, 104);
const QRectF tab(98, 2, 87, 20);
const double plaqueRadius = 12;
const double tabRadius = 7;
const double filletRadius = 5;
const QRectF ledge(2, 110, 279, 12);
const QRectF stem(129, 121, 25, 14);
const QRectF foot(110, 133, 63, 8);

// The inside corner where two parts meet, rounded off: the square between the edges
// less a quarter circle centred on its far corner.
QPainterPath Fillet(const QPointF &corner, double dx, double dy, double radius)
{
    // Worked example: corner (98, 12) with dx and dy of -1 and radius 5 gives the square (93, 7)
    // to (98, 12) and a circle centred at (93, 7). The part left over fills the concave corner
    // between the tab's left side and the plaque's top.
    const QRectF square =
            QRectF(corner, QPointF(corner.x() + dx * radius, corner.y() + dy * radius))
                    .normalized();
    const QPointF centre(corner.x() + dx * radius, corner.y() + dy * radius);
    QPainterPath box;
    box.addRect(square);
    QPainterPath round;
    round.addEllipse(centre, radius, radius);
    return box.subtracted(round);
}

QPainterPath Union(const QList<QPainterPath> &parts)
{
    QPainterPath all;
    // Overlapping parts are united one by one; simplified then merges them into a single outline
    // with no inner edges. An empty list gives an empty path.
    all.setFillRule(Qt::WindingFill);
    for (const QPainterPath &part : parts)
        all = all.united(part);
    return all.simplified();
}

QColor NoKeyRed(QRgb c)
{
    // Red is the board's key colour; a painted pixel must never be taken for a hole.
    return (c & 0xffffff) == 0xff0000 ? QColor(254, 0, 0) : QColor(c);
}

void PaintFrame(QPainter &p, const Skin &skin, const QRectF &r, double radius)
{
    // A thin metal frame round a control, with the shadow it casts on the surface.
    p.setBrush(Qt::NoBrush);
    // The shadow is the same rounded frame shifted 0.6 right and 0.9 down, drawn before the metal
    // so the metal covers most of it.
    p.setPen(QPen(Cast(skin, QColor(20, 4, 8, 150)), 2.2));
    p.drawPath(Rounded(r.translated(0.6, 0.9), radius));
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, r.top(), r.bottom())), 2.2));
    p.drawPath(Rounded(r, radius));
}

void PaintIconSeat(QPainter &p, const Skin &skin, const QPointF &centre, double radius)
{
    // A soft pool of shade, so the icon reads on any surface without a hard edge near it.
    QRadialGradient pool(centre, radius);
    QColor dark = skin.inset;
    dark.setAlpha(170);
    // The pool fades from alpha 170 at the centre to 120 at 70% of the radius, and to nothing at
    // the rim.
    pool.setColorAt(0, dark);
    pool.setColorAt(0.7, QColor(dark.red(), dark.green(), dark.blue(), 120));
    pool.setColorAt(1, QColor(dark.red(), dark.green(), dark.blue(), 0));
    p.setPen(Qt::NoPen);
    p.setBrush(pool);
    p.drawEllipse(centre, radius, radius);
}

void PaintLedge(QPainter &p, const Skin &skin)
{
    // The rail the sheet rests on, then the pole down to the foot, both in the trim metal.
    p.setPen(QPen(skin.trim.edge, 1));
    p.setBrush(MetalGradient(skin.trim, ledge.top(), ledge.bottom()));
    p.drawPath(Rounded(ledge.adjusted(0.5, 0.5, -0.5, -0.5), 5));

    QLinearGradient pole(stem.left(), 0, stem.right(), 0);
    pole.setColorAt(0.0, skin.trim.shadow);
    pole.setColorAt(0.35, skin.trim.shine);
    pole.setColorAt(0.6, skin.trim.body);
    pole.setColorAt(1.0, skin.trim.shadow.darker(130));
    p.setPen(Qt::NoPen);
    p.setBrush(pole);
    // The pole is painted 5 wider on each side and 1 taller than the stem. It reaches over the
    // radius-4 fillets that join the stem to the ledge and the foot.
    p.drawRect(stem.adjusted(-filletRadius, -1, filletRadius, 1));

    QLinearGradient base(0, foot.top(), 0, foot.bottom());
    base.setColorAt(0, skin.lacquerLight);
    base.setColorAt(1, skin.lacquerDark.darker(140));
    p.setPen(QPen(skin.rim, 1));
    p.setBrush(base);
    p.drawPath(Rounded(foot.adjusted(0.5, 0.5, -0.5, -0.5), 4));
}

void PaintNotes(QPainter &p, const Skin &skin)
{
    // Engraved notes in the two bare corners under the icons.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(30);

    const struct
    {
        QString glyph;
        QPointF centre;
    } notes[] = {
            {QString(QChar(0x266B)), QPointF(36, 86)}, {QString(QChar(0x266A)), QPointF(246, 80)}};

    for (const auto &note : notes) {
        const QPainterPath path = CentredText(note.glyph, font, note.centre);
        p.setPen(Qt::NoPen);
        p.setBrush(Cast(skin, QColor(20, 4, 8, 150)));
        p.drawPath(path.translated(0.8, 1.2));
        p.setBrush(
                MetalGradient(skin.trim, path.boundingRect().top(), path.boundingRect().bottom()));
        p.drawPath(path);
    }
}

} // namespace

QPainterPath BoardOutline::plaquePath(double inset)
{
    // As the plaque shrinks by inset, its corner radii shrink by inset while the fillets grow by
    // it, so inner edges stay concentric with the outer ones. With inset 4.5 the plaque radius is
    // 7.5, the tab radius 2.5 and the fillets 9.5.
    const double r = filletRadius + inset;
    return Union({Rounded(plaque.adjusted(inset, inset, -inset, -inset), plaqueRadius - inset),
            Rounded(tab.adjusted(inset, inset, -inset, 10), tabRadius - inset),
            Fillet(QPointF(tab.left() + inset, plaque.top() + inset), -1, -1, r),
            Fillet(QPointF(tab.right() - inset, plaque.top() + inset), 1, -1, r)});
}

BoardOutline::BoardOutline()
{
    QPainterPath pole;
    pole.addRect(stem);
    path_ = Union({plaquePath(), Rounded(ledge, 5), pole, Rounded(foot, 4),
            Fillet(QPointF(stem.left(), ledge.bottom()), -1, 1, 4),
            Fillet(QPointF(stem.right(), ledge.bottom()), 1, 1, 4),
            Fillet(QPointF(stem.left(), foot.top()), -1, -1, 4),
            Fillet(QPointF(stem.right(), foot.top()), 1, -1, 4)});
}

bool BoardOutline::isHole(int x, int y) const
{
    // Pixel (x, y) is tested at its centre. Pixel (0, 0) tests (0.5, 0.5), which lies left of the
    // ledge at x 2 and above the plaque, so it is a hole.
    return !path_.contains(QPointF(x + 0.5, y + 0.5));
}

int BoardOutline::holeCount() const
{
    int count = 0;
    // Counting covers the logical 283 by 142 grid whatever scale the picture is painted at.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            count += isHole(x, y) ? 1 : 0;
    }
    return count;
}

QImage PaintBoard(const BoardOutline &outline, const Skin &skin, int scale)
{
    QImage image =
            Sized(QSize(BoardOutline::width, BoardOutline::height), QImage::Format_RGB32, scale);
    // The rim colour fills everything first, so pixels the surface never reaches still hold it,
    // never the key red.
    image.fill(skin.rim);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF area(0, 0, BoardOutline::width, BoardOutline::height);
    PaintSurface(p, outline.path(), area, tab.top(), skin);
    PaintLedge(p, skin);

    p.setBrush(Qt::NoBrush);
    // The trim follows the plaque and tab 4.5 pixels in, with its shadow offset down and right and
    // drawn first.
    const QPainterPath trim = BoardOutline::plaquePath(4.5);
    p.setPen(QPen(Cast(skin, QColor(40, 8, 14, 150)), 1.3));
    p.drawPath(trim.translated(0.6, 0.8));
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, plaque.top(), plaque.bottom())), 1.3));
    p.drawPath(trim);

    PaintIconSeat(p, skin, lockCentre, 22);
    PaintIconSeat(p, skin, clearCentre, 21);
    PaintNotes(p, skin);
    Recess(p, skin, buttons.adjusted(-5, -3, 5, 3), 6, skin.inset, true);
    PaintFrame(p, skin, notesText.adjusted(-2, -2, 2, 2), 3);
    PaintFrame(p, skin, fileName.adjusted(-2, -2, 2, 2), 3);
    p.end();

    // This runs over the image's physical pixels, so at scale 2 every pixel of the denser picture
    // is checked.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = NoKeyRed(line[x]).rgb();
    }
    return image;
}

} // namespace kalidon::artwork
