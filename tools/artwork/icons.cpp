#include "icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cstring>
#include <map>

namespace kalidon::artwork {

namespace {

// Warm gold for the padlock's case, bright steel for its shackle: both read on dark
// lacquer and on the children's sky alike, held together by a dark outline.
const Metal caseGold{QColor(255, 240, 176), QColor(238, 190, 78), QColor(186, 128, 34),
        QColor(226, 172, 66), QColor(74, 42, 8)};
const QColor outlineInk(40, 26, 10);

// Capitals five pixels tall, read with the strip turned on its side.
const std::map<char, std::array<const char *, 5>> spineLetters{
        {'S', {"###", "#..", "###", "..#", "###"}},
        {'K', {"#..#", "#.#.", "##..", "#.#.", "#..#"}},
        {'I', {"###", ".#.", ".#.", ".#.", "###"}},
        {'N', {"#..#", "##.#", "#.##", "#..#", "#..#"}},
};

void PaintShackle(QPainter &p, const QPainterPath &shackle)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(outlineInk, 5.4, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shackle);
    const QRectF box = shackle.boundingRect();
    QLinearGradient steel(box.left() - 2, 0, box.right() + 2, 0);
    steel.setColorAt(0.0, QColor(150, 156, 170));
    steel.setColorAt(0.3, QColor(250, 252, 255));
    steel.setColorAt(0.6, QColor(196, 202, 214));
    steel.setColorAt(1.0, QColor(120, 126, 140));
    p.setPen(QPen(QBrush(steel), 3.2, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    p.drawPath(shackle);
}

void PaintCase(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(outlineInk, 1.3));
    p.setBrush(MetalGradient(caseGold, r.top(), r.bottom()));
    p.drawRoundedRect(r, 3, 3);
    // A lit top edge, then the keyhole.
    p.setPen(QPen(QColor(255, 250, 220, 200), 1));
    p.drawLine(QPointF(r.left() + 3, r.top() + 1.6), QPointF(r.right() - 3, r.top() + 1.6));
    const QPointF hole(r.center().x(), r.top() + r.height() * 0.42);
    QPainterPath keyhole;
    keyhole.addEllipse(hole, 2.3, 2.3);
    keyhole.moveTo(hole.x() - 1.2, hole.y());
    keyhole.lineTo(hole.x() + 1.2, hole.y());
    keyhole.lineTo(hole.x() + 1.7, hole.y() + 5.2);
    keyhole.lineTo(hole.x() - 1.7, hole.y() + 5.2);
    keyhole.closeSubpath();
    keyhole.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 248, 210, 140));
    p.drawPath(keyhole.simplified().translated(0, 0.8));
    p.setBrush(QColor(58, 32, 6));
    p.drawPath(keyhole.simplified());
}

} // namespace

QImage PaintLock(int scale)
{
    QImage image = ClearSized(QSize(32, 32), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shackle;
    shackle.moveTo(9.5, 16);
    shackle.lineTo(9.5, 10);
    shackle.arcTo(QRectF(9.5, 3.5, 13, 13), 180, -180);
    shackle.lineTo(22.5, 16);
    PaintShackle(p, shackle);
    PaintCase(p, QRectF(5.5, 14.5, 21, 16));
    return image;
}

QImage PaintUnlock(int scale)
{
    QImage image = ClearSized(QSize(31, 34), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The shackle lifted clear of the case on the left, still held on the right.
    QPainterPath shackle;
    shackle.moveTo(9, 12.5);
    shackle.lineTo(9, 9);
    shackle.arcTo(QRectF(9, 2.5, 13, 13), 180, -180);
    shackle.lineTo(22, 19);
    PaintShackle(p, shackle);
    PaintCase(p, QRectF(5, 17.5, 21, 16));
    return image;
}

QImage PaintClear(int scale)
{
    QImage image = ClearSized(QSize(32, 32), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The stroke it has just wiped, fading out behind it.
    QPainterPath wipe;
    wipe.moveTo(2.5, 28.5);
    wipe.cubicTo(8, 26.5, 14, 29.5, 20, 27.5);
    QLinearGradient fade(2, 0, 20, 0);
    fade.setColorAt(0, QColor(255, 255, 255, 0));
    fade.setColorAt(1, QColor(255, 255, 255, 210));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 30, 50, 120), 3.4, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wipe.translated(0, 0.6));
    p.setPen(QPen(QBrush(fade), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(wipe);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(QPointF(25.5, 29), 1.1, 1.1);
    p.drawEllipse(QPointF(28.5, 27.2), 0.9, 0.9);

    // An eraser tilted onto its corner: pink rubber with a blue paper sleeve.
    p.translate(17, 14);
    p.rotate(-35);
    const QRectF body(-12, -6, 24, 12);
    p.setPen(QPen(QColor(40, 20, 40), 1.3));
    QLinearGradient rubber(0, body.top(), 0, body.bottom());
    rubber.setColorAt(0, QColor(255, 196, 214));
    rubber.setColorAt(0.5, QColor(246, 132, 168));
    rubber.setColorAt(1, QColor(206, 84, 124));
    p.setBrush(rubber);
    p.drawRoundedRect(body, 3, 3);
    const QRectF sleeve(-3, -6.6, 15.6, 13.2);
    QLinearGradient paper(0, sleeve.top(), 0, sleeve.bottom());
    paper.setColorAt(0, QColor(150, 206, 255));
    paper.setColorAt(0.5, QColor(66, 140, 230));
    paper.setColorAt(1, QColor(34, 90, 180));
    p.setBrush(paper);
    p.drawRoundedRect(sleeve, 2, 2);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(-10, -4.2), QPointF(-4.5, -4.2));
    p.drawLine(QPointF(-1.5, -4.6), QPointF(10.5, -4.6));
    return image;
}

QImage PaintStrip(const std::array<Skin, 4> &skins, int scale)
{
    QImage image = ClearSized(QSize(18, 94), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient rail(0, 0, 18, 0);
    rail.setColorAt(0, QColor(40, 42, 56));
    rail.setColorAt(1, QColor(18, 19, 28));
    p.setPen(QPen(QColor(150, 154, 180, 140), 1));
    p.setBrush(rail);
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 93), 4, 4);

    // The selector labels lie over the right part of the strip; each sits on a swatch
    // of its skin: "*", "1", "2", "3" from the top. The swatches keep clear of the word's
    // column, with a pixel of rail between.
    const double centres[] = {12, 30.5, 54.5, 78.5};
    for (int i = 0; i < 4; ++i) {
        const Skin &skin = skins[static_cast<std::size_t>(i)];
        const QRectF swatch(7.5, centres[i] - 7, 8, 14);
        QLinearGradient fill(0, swatch.top(), 0, swatch.bottom());
        fill.setColorAt(0, skin.lacquerLight.darker(skin.finish == Finish::Candy ? 170 : 110));
        fill.setColorAt(1, skin.lacquerDark.darker(skin.finish == Finish::Candy ? 130 : 100));
        p.setPen(QPen(QBrush(MetalGradient(skin.trim, swatch.top(), swatch.bottom())), 1));
        p.setBrush(fill);
        p.drawRoundedRect(swatch, 3, 3);
    }

    // The word runs up the left edge, as on a book's spine, in letters drawn pixel by
    // pixel: at five pixels high any smoothed face turns to mist.
    p.setRenderHint(QPainter::Antialiasing, false);
    int bottom = 58;
    for (const char letter : {'S', 'K', 'I', 'N', 'S'}) {
        const auto &glyph = spineLetters.at(letter);
        const int width = static_cast<int>(std::strlen(glyph[0]));
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < width; ++col) {
                if (glyph[row][col] == '#')
                    p.fillRect(1 + row, bottom - col, 1, 1, QColor(214, 216, 244));
            }
        }
        bottom -= width + 1;
    }
    return image;
}

} // namespace kalidon::artwork
