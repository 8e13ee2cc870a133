#include "cabinet.h"

#include <QGlyphRun>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace kalidon::artwork {

namespace {

// Where the shell lays its widgets; the picture gives each of them a calm backing.
const int sliderCentres[] = {40, 100, 160};
const QRectF sliderCaptions[] = {{11, 18, 58, 13}, {71, 18, 58, 13}, {131, 18, 58, 13}};
const QRectF display(200, 20, 160, 50);
const QRectF meterPlate(200, 80, 160, 50);
const QRectF nameArea(360, 12, 180, 40);
const QRectF grille(374, 54, 152, 40);
const QRectF buttonRail(366, 100, 168, 32);
const QRectF presetPlate(545, 55, 137, 51);
const QRectF rightCheek(686, 100, 29, 146);
const QRectF leftCheek(6, 144, 94, 102);
const QRectF keyBed(104, 144, 580, 105);
const double lipTop = 136;

// The children's cabinet gives every part its own sweet.
const QColor candy[] = {QColor(255, 96, 160), QColor(255, 196, 40), QColor(80, 214, 140),
        QColor(255, 140, 60), QColor(170, 110, 255), QColor(60, 190, 255)};

void PaintPanelTrim(QPainter &p, const Outline &outline, const Skin &skin)
{
    // A metal line follows the cabinet's edge a few pixels in, then runs along the lip.
    const double inset = 4.5;
    const double bottom = lipTop - 3.5;
    const QPainterPath trim = outline.rimPath(inset, bottom, rightCheek.top());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Cast(skin, QColor(40, 8, 14, 150)), 1.3));
    p.drawPath(trim.translated(0.6, 0.8));
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, Outline::top, lipTop)), 1.3));
    p.drawPath(trim);
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, bottom - 1, bottom + 1)), 1.3));
    p.drawLine(QPointF(outline.left() + inset, bottom), QPointF(rightCheek.left() - 3, bottom));
}

void PaintCaptionPills(QPainter &p, const Skin &skin)
{
    // Cream captions would vanish into a sky-blue panel; each sits on its own dark sweet.
    for (int i = 0; i < 3; ++i) {
        const QRectF pill = sliderCaptions[i].adjusted(-1, -1.5, 1, 1.5);
        Recess(p, skin, pill, pill.height() / 2, skin.inset, false);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(candy[i], 1.2));
        p.drawPath(Rounded(pill.adjusted(-0.6, -0.6, 0.6, 0.6), pill.height() / 2 + 0.6));
    }
}

void PaintSliderWells(QPainter &p, const Skin &skin)
{
    for (const int cx : sliderCentres) {
        const QRectF well(cx - 9, 34, 18, 94);
        Recess(p, skin, well, 4, skin.inset, false);
        // Engraved scale marks on both sides of the travel.
        for (int i = 0; i <= 8; ++i) {
            const double y = well.top() + 6 + i * (well.height() - 12) / 8;
            const double len = (i % 4 == 0) ? 5 : 3;
            for (const double side : {-1.0, 1.0}) {
                const double x0 = cx + side * 12;
                const double x1 = x0 + side * len;
                p.setPen(QPen(Cast(skin, QColor(30, 6, 10, 150)), 1));
                p.drawLine(QPointF(x0, y + 1), QPointF(x1, y + 1));
                p.setPen(QPen(skin.scale, 1));
                p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
            }
        }
    }
}

void PaintDisplay(QPainter &p, const Skin &skin)
{
    // Dark bezel, then the glass, then a faint reflection across its upper left.
    Recess(p, skin, display.adjusted(-4, -4, 4, 4), 6, Cast(skin, QColor(24, 12, 14)), true);
    QLinearGradient glass(0, display.top(), 0, display.bottom());
    glass.setColorAt(0, skin.glassLight);
    glass.setColorAt(1, skin.glassDark);
    p.setPen(QPen(QColor(0, 0, 0, 200), 1));
    p.setBrush(glass);
    p.drawRoundedRect(display.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    QLinearGradient inner(0, display.top(), 0, display.top() + 8);
    inner.setColorAt(0, QColor(0, 0, 0, 110));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(inner);
    p.drawRoundedRect(display.adjusted(1, 1, -1, -1), 3, 3);
    QPainterPath sheen;
    sheen.moveTo(display.left() + 2, display.top() + 2);
    sheen.lineTo(display.left() + 70, display.top() + 2);
    sheen.lineTo(display.left() + 34, display.bottom() - 2);
    sheen.lineTo(display.left() + 2, display.bottom() - 2);
    sheen.closeSubpath();
    QLinearGradient sheenFade(display.left(), 0, display.left() + 70, 0);
    sheenFade.setColorAt(0, QColor(255, 255, 255, 16));
    sheenFade.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(sheenFade);
    p.drawPath(sheen);
}

void PaintMeterPlate(QPainter &p, const Skin &skin)
{
    Recess(p, skin, meterPlate, 6, skin.inset, true);
}

void PaintMetalName(QPainter &p, const Skin &skin)
{
    const QPainterPath text =
            CentredText(QString::fromUtf8("קלידון"), NameFont(40), nameArea.center());
    if (skin.finish == Finish::Wood) {
        // Brass on busy grain needs the dark channel it is inlaid in to stand out.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(34, 18, 6, 190), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(text);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(Cast(skin, QColor(30, 4, 10, 170)));
    p.drawPath(text.translated(1.2, 1.8));
    p.setBrush(Cast(skin, QColor(255, 230, 210, 60)));
    p.drawPath(text.translated(-0.6, -0.6));
    p.setBrush(MetalGradient(skin.trim, text.boundingRect().top(), text.boundingRect().bottom()));
    p.setPen(QPen(skin.trim.edge, 0.6));
    p.drawPath(text);
}

// One path per letter, in the order they are laid out, so each can take its own colour.
QList<QPainterPath> LetterPaths(const QString &text, const QFont &font, const QPointF &centre)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<QPainterPath> letters;
    QRectF bounds;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            QPainterPath letter = raw.pathForGlyph(glyphs[i]);
            letter.translate(positions[i]);
            bounds |= letter.boundingRect();
            letters.append(letter);
        }
    }
    for (QPainterPath &letter : letters)
        letter.translate(centre - bounds.center());
    return letters;
}

void PaintCandyName(QPainter &p, const Skin &skin)
{
    // Each letter its own sweet, held together by a white sugar edge and a dark outline,
    // so the name reads against the bright sky.
    const QList<QPainterPath> letters =
            LetterPaths(QString::fromUtf8("קלידון"), NameFont(40), nameArea.center());
    QPainterPath all;
    for (const QPainterPath &letter : letters)
        all.addPath(letter);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(10, 30, 80, 150), 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(all.translated(1, 2));
    p.setPen(QPen(skin.inset, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(all);
    p.setPen(QPen(QColor(255, 255, 255), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(all);
    const QRectF box = all.boundingRect();
    for (qsizetype i = 0; i < letters.size(); ++i) {
        const QColor colour = candy[i % std::size(candy)];
        QLinearGradient fill(0, box.top(), 0, box.bottom());
        fill.setColorAt(0, colour.lighter(135));
        fill.setColorAt(0.5, colour);
        fill.setColorAt(1, colour.darker(118));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(letters[i]);
    }
    // A candy shine across the upper half of every letter.
    QLinearGradient shine(0, box.top(), 0, box.center().y());
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawPath(all.intersected(Rounded(box.adjusted(0, 0, 0, -box.height() / 2), 2)));
}

void PaintName(QPainter &p, const Skin &skin)
{
    if (skin.finish == Finish::Candy)
        PaintCandyName(p, skin);
    else
        PaintMetalName(p, skin);
}

void PaintGrille(QPainter &p, const Skin &skin)
{
    Recess(p, skin, grille, grille.height() / 2, skin.inset.lighter(115), true);
    p.save();
    p.setClipPath(Rounded(grille.adjusted(3, 3, -3, -3), grille.height() / 2 - 3));
    const double pitch = 5;
    const double rowStep = pitch * std::sqrt(3.0) / 2;
    int row = 0;
    for (double y = grille.top() + 4; y < grille.bottom(); y += rowStep, ++row) {
        const double shift = (row % 2) ? pitch / 2 : 0;
        for (double x = grille.left() + 2 + shift; x < grille.right(); x += pitch) {
            p.setPen(Qt::NoPen);
            if (skin.finish == Finish::Candy) {
                // Sprinkles: the holes run through the rainbow from end to end.
                const double hue = (x - grille.left()) / grille.width() * 0.85;
                p.setBrush(QColor::fromHsvF(static_cast<float>(hue), 0.55f, 1.0f, 0.85f));
                p.drawEllipse(QPointF(x, y), 1.3, 1.3);
                continue;
            }
            p.setBrush(Cast(skin, QColor(255, 215, 190, 38)));
            p.drawEllipse(QPointF(x, y + 0.6), 1.5, 1.5);
            p.setBrush(Cast(skin, QColor(4, 0, 2, 230)));
            p.drawEllipse(QPointF(x, y), 1.35, 1.35);
        }
    }
    p.restore();
}

void PaintButtonRail(QPainter &p, const Skin &skin)
{
    Recess(p, skin, buttonRail, 8, skin.inset, true);
}

void PaintPresetPlate(QPainter &p, const Skin &skin)
{
    // The numbers over the buttons are the window's own labels, so they show on every skin.
    Recess(p, skin, presetPlate, 5, skin.inset.darker(115), true);
}

void PaintRightCheek(QPainter &p, const Skin &skin)
{
    Recess(p, skin, rightCheek.adjusted(1.5, 1, -1.5, -1), 5, skin.inset.darker(120), false);
}

void PaintLeftCheek(QPainter &p, const Skin &skin)
{
    Recess(p, skin, leftCheek.adjusted(2, 2, -2, -2), 6, skin.inset, true);
}

void PaintKeyBed(QPainter &p, QImage &image, const Skin &skin)
{
    QLinearGradient felt(0, keyBed.top(), 0, keyBed.bottom());
    felt.setColorAt(0, skin.felt.darker(160));
    felt.setColorAt(0.12, skin.felt);
    felt.setColorAt(1, skin.felt.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(felt);
    p.drawRect(keyBed);
    p.end();

    // Fibres: a little per-pixel grain, stronger along the rows like brushed felt. The
    // burgundy felt was tuned with its grain mostly in red; other felts take it evenly.
    // Each pixel of the picture takes its own grain, however dense it is.
    const bool redGrain = skin.finish == Finish::Lacquer;
    const int scale = static_cast<int>(image.devicePixelRatio());
    for (int y = static_cast<int>(keyBed.top()) * scale; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int rowGrain = static_cast<int>(Hash(7, y) % 5) - 2;
        for (int x = static_cast<int>(keyBed.left()) * scale;
                x < static_cast<int>(keyBed.right()) * scale; ++x) {
            const int grain = static_cast<int>(Hash(x, y) % 7) - 3 + rowGrain;
            const int other = redGrain ? grain / 2 : grain;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255),
                    std::clamp(qGreen(c) + other, 0, 255), std::clamp(qBlue(c) + other, 0, 255));
        }
    }
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
}

void PaintLip(QPainter &p, const Skin &skin)
{
    // The rounded front edge of the panel overhanging the keys, and the shadow it casts.
    const QRectF lip(Outline::margin, lipTop, rightCheek.left() - Outline::margin, 4);
    QLinearGradient edge(0, lip.top(), 0, lip.bottom());
    edge.setColorAt(0, skin.lacquerLight.lighter(150));
    edge.setColorAt(0.35, skin.lacquerLight);
    edge.setColorAt(1, skin.lacquerDark.darker(150));
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    p.drawRect(lip);
    if (skin.finish == Finish::Piano) {
        // The strip of red felt a piano shows between its fall board and the keys.
        // The keys hide the lip's shadow below it, so the felt carries its own.
        QLinearGradient felt(0, lip.bottom(), 0, keyBed.top());
        felt.setColorAt(0, QColor(40, 4, 8));
        felt.setColorAt(0.6, QColor(140, 20, 30));
        felt.setColorAt(1, QColor(112, 14, 24));
        p.setBrush(felt);
        p.drawRect(
                QRectF(keyBed.left(), lip.bottom(), keyBed.width(), keyBed.top() - lip.bottom()));
        return;
    }
    QLinearGradient shadow(0, lip.bottom(), 0, keyBed.top() + 4);
    shadow.setColorAt(0, QColor(0, 0, 0, 230));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawRect(
            QRectF(keyBed.left(), lip.bottom(), keyBed.width(), keyBed.top() + 4 - lip.bottom()));
}

// A cloud is a few overlapping puffs on a flat base, softly shaded underneath.
void PaintCloud(QPainter &p, const QPointF &base, double size)
{
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addRoundedRect(QRectF(base.x() - size, base.y() - size * 0.5, size * 2, size * 0.5),
            size * 0.25, size * 0.25);
    cloud.addEllipse(
            QPointF(base.x() - size * 0.45, base.y() - size * 0.45), size * 0.45, size * 0.4);
    cloud.addEllipse(
            QPointF(base.x() + size * 0.15, base.y() - size * 0.62), size * 0.55, size * 0.52);
    cloud.addEllipse(
            QPointF(base.x() + size * 0.7, base.y() - size * 0.35), size * 0.32, size * 0.3);
    cloud = cloud.simplified();
    QLinearGradient fill(0, base.y() - size * 1.2, 0, base.y());
    fill.setColorAt(0, QColor(255, 255, 255, 235));
    fill.setColorAt(1, QColor(214, 236, 255, 235));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(cloud);
}

void PaintRainbow(QPainter &p)
{
    // Peeks over the preset plate from behind two clouds, inside the cabinet's sweep.
    const QPointF centre(606, 52);
    const double outer = 35;
    const double band = 3.2;
    const QColor bands[] = {candy[0], candy[3], candy[1], candy[2], candy[5]};
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 5; ++i) {
        const double r = outer - band * (i + 0.5);
        QColor colour = bands[i];
        colour.setAlpha(215);
        p.setPen(QPen(colour, band, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    PaintCloud(p, QPointF(574, 52), 15);
    PaintCloud(p, QPointF(640, 52), 13);
}

// A four-pointed twinkle, for the few bare spots of the panel.
void PaintSparkle(QPainter &p, const QPointF &at, double size)
{
    QPainterPath star;
    star.moveTo(at.x(), at.y() - size);
    star.quadTo(at, QPointF(at.x() + size, at.y()));
    star.quadTo(at, QPointF(at.x(), at.y() + size));
    star.quadTo(at, QPointF(at.x() - size, at.y()));
    star.quadTo(at, QPointF(at.x(), at.y() - size));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawPath(star);
}

void PaintSky(QPainter &p)
{
    PaintRainbow(p);
    PaintSparkle(p, QPointF(381, 22), 4.5);
    PaintSparkle(p, QPointF(390, 40), 3);
    PaintSparkle(p, QPointF(521, 24), 3.5);
    PaintSparkle(p, QPointF(532, 42), 2.5);
}

} // namespace

QImage PaintCabinet(const Outline &outline, const Skin &skin, int scale)
{
    QImage image = Sized(QSize(Outline::width, Outline::height), QImage::Format_RGB32, scale);
    image.fill(skin.rim);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    PaintSurface(p, outline.cabinetPath(), QRectF(0, 0, Outline::width, Outline::height),
            Outline::top, skin);
    if (skin.finish == Finish::Candy)
        PaintSky(p);
    PaintKeyBed(p, image, skin);
    PaintLip(p, skin);
    PaintPanelTrim(p, outline, skin);
    if (skin.finish == Finish::Candy)
        PaintCaptionPills(p, skin);
    PaintSliderWells(p, skin);
    PaintDisplay(p, skin);
    PaintMeterPlate(p, skin);
    PaintName(p, skin);
    PaintGrille(p, skin);
    PaintButtonRail(p, skin);
    PaintPresetPlate(p, skin);
    PaintRightCheek(p, skin);
    PaintLeftCheek(p, skin);
    p.end();
    return image;
}

} // namespace kalidon::artwork
