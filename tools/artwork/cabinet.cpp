#include "cabinet.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kalidon::artwork {

namespace {

// Where the shell lays its widgets; the picture gives each of them a calm backing.
const int sliderCentres[] = {40, 100, 160};
const QRectF display(200, 20, 160, 50);
const QRectF meterPlate(200, 80, 160, 50);
const QRectF nameArea(360, 12, 180, 40);
const QRectF grille(374, 54, 152, 40);
const QRectF buttonRail(366, 100, 168, 32);
const QRectF presetPlate(545, 55, 137, 51);
const int presetLeft = 552;
const int presetPitch = 16;
const int presetRows[] = {72, 88};
const int presetSize = 9;
const QRectF rightCheek(686, 100, 29, 146);
const QRectF leftCheek(6, 144, 94, 102);
const QRectF keyBed(104, 144, 580, 105);
const double lipTop = 136;

QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
            a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t);
}

QLinearGradient Gold(double y0, double y1)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0.0, QColor(255, 236, 170));
    g.setColorAt(0.4, QColor(222, 178, 84));
    g.setColorAt(0.6, QColor(176, 124, 44));
    g.setColorAt(1.0, QColor(236, 198, 112));
    return g;
}

QPainterPath Rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A plate sunk into the lacquer: a lit lower lip, a dark rim, a shadow under the top edge.
void Recess(QPainter &p, const QRectF &r, double radius, const QColor &fill, bool goldLine)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 210, 200, 46));
    p.drawPath(Rounded(r.adjusted(-1, -0.5, 1, 1.2), radius + 1));
    p.setBrush(QColor(20, 4, 8, 200));
    p.drawPath(Rounded(r.adjusted(-1, -1, 1, 0.4), radius + 1));

    QLinearGradient body(0, r.top(), 0, r.bottom());
    body.setColorAt(0, fill.darker(135));
    body.setColorAt(0.25, fill);
    body.setColorAt(1, fill.lighter(112));
    p.setBrush(body);
    p.drawPath(Rounded(r, radius));

    QLinearGradient shade(0, r.top(), 0, r.top() + 6);
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawPath(Rounded(r, radius));

    if (goldLine) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(Gold(r.top(), r.bottom())), 1));
        p.setOpacity(0.55);
        p.drawPath(Rounded(r.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5));
        p.setOpacity(1);
    }
}

void PaintLacquer(QPainter &p, const Outline &outline, const Skin &skin)
{
    const QPainterPath cabinet = outline.cabinetPath();
    QLinearGradient body(0, Outline::top, 0, Outline::height);
    body.setColorAt(0.0, skin.lacquerLight);
    body.setColorAt(0.55, Mix(skin.lacquerLight, skin.lacquerDark, 0.55));
    body.setColorAt(1.0, skin.lacquerDark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(cabinet);

    // Light falls from above the middle; the ends of the cabinet sit a little in shade.
    QRadialGradient glow(QPointF(Outline::width / 2.0, -40), 430);
    glow.setColorAt(0.0, QColor(255, 225, 215, 70));
    glow.setColorAt(0.5, QColor(255, 210, 200, 22));
    glow.setColorAt(1.0, QColor(255, 210, 200, 0));
    p.setBrush(glow);
    p.drawPath(cabinet);
    QLinearGradient ends(0, 0, Outline::width, 0);
    ends.setColorAt(0.0, QColor(0, 0, 0, 60));
    ends.setColorAt(0.08, QColor(0, 0, 0, 0));
    ends.setColorAt(0.92, QColor(0, 0, 0, 0));
    ends.setColorAt(1.0, QColor(0, 0, 0, 60));
    p.setBrush(ends);
    p.drawPath(cabinet);

    // A broad soft reflection across the top, as on a polished lid.
    QLinearGradient gloss(0, Outline::top, 0, Outline::top + 40);
    gloss.setColorAt(0.0, QColor(255, 235, 225, 46));
    gloss.setColorAt(1.0, QColor(255, 235, 225, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(cabinet);

    // Polished edge: a bright bevel just inside the silhouette.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 215, 205, 90), 1.2));
    p.drawPath(outline.cabinetPath().translated(0, 1.2));
    p.setPen(QPen(skin.rim, 1.4));
    p.drawPath(cabinet);
}

void PaintPanelTrim(QPainter &p, const Outline &outline)
{
    // A gold line follows the cabinet's edge a few pixels in, then runs along the lip.
    const double inset = 4.5;
    const double bottom = lipTop - 3.5;
    const QPainterPath trim = outline.rimPath(inset, bottom, rightCheek.top());
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 8, 14, 150), 1.3));
    p.drawPath(trim.translated(0.6, 0.8));
    p.setPen(QPen(QBrush(Gold(Outline::top, lipTop)), 1.3));
    p.drawPath(trim);
    p.setPen(QPen(QBrush(Gold(bottom - 1, bottom + 1)), 1.3));
    p.drawLine(QPointF(outline.left() + inset, bottom), QPointF(rightCheek.left() - 3, bottom));
}

void PaintSliderWells(QPainter &p, const Skin &skin)
{
    for (const int cx : sliderCentres) {
        const QRectF well(cx - 9, 34, 18, 94);
        Recess(p, well, 4, skin.inset, false);
        // Engraved scale marks on both sides of the travel.
        for (int i = 0; i <= 8; ++i) {
            const double y = well.top() + 6 + i * (well.height() - 12) / 8;
            const double len = (i % 4 == 0) ? 5 : 3;
            for (const double side : {-1.0, 1.0}) {
                const double x0 = cx + side * 12;
                const double x1 = x0 + side * len;
                p.setPen(QPen(QColor(30, 6, 10, 150), 1));
                p.drawLine(QPointF(x0, y + 1), QPointF(x1, y + 1));
                p.setPen(QPen(QColor(236, 196, 120, 190), 1));
                p.drawLine(QPointF(x0, y + 0.5), QPointF(x1, y + 0.5));
            }
        }
    }
}

void PaintDisplay(QPainter &p, const Skin &skin)
{
    // Dark bezel, then the glass, then a faint reflection across its upper left.
    Recess(p, display.adjusted(-4, -4, 4, 4), 6, QColor(24, 12, 14), true);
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
    Recess(p, meterPlate, 6, skin.inset, true);
}

QFont NameFont()
{
    // Rounded bold letters suit a toy-like instrument; fall back to any Hebrew-capable face.
    const QStringList families = QFontDatabase::families(QFontDatabase::Hebrew);
    QString family = QStringLiteral("DejaVu Sans");
    for (const char *wanted : {"Aharoni CLM", "Nachlieli CLM", "Simple CLM", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(wanted))) {
            family = QString::fromLatin1(wanted);
            break;
        }
    }
    QFont font(family);
    font.setPixelSize(40);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void PaintName(QPainter &p)
{
    const QString name = QString::fromUtf8("קלידון");
    const QFont font = NameFont();
    QPainterPath text;
    text.addText(0, 0, font, name);
    const QRectF box = text.boundingRect();
    text.translate(nameArea.center() - box.center());

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 4, 10, 170));
    p.drawPath(text.translated(1.2, 1.8));
    p.setBrush(QColor(255, 230, 210, 60));
    p.drawPath(text.translated(-0.6, -0.6));
    p.setBrush(Gold(text.boundingRect().top(), text.boundingRect().bottom()));
    p.setPen(QPen(QColor(120, 70, 20, 160), 0.6));
    p.drawPath(text);
}

void PaintGrille(QPainter &p, const Skin &skin)
{
    Recess(p, grille, grille.height() / 2, skin.inset.lighter(115), true);
    p.save();
    p.setClipPath(Rounded(grille.adjusted(3, 3, -3, -3), grille.height() / 2 - 3));
    const double pitch = 5;
    const double rowStep = pitch * std::sqrt(3.0) / 2;
    int row = 0;
    for (double y = grille.top() + 4; y < grille.bottom(); y += rowStep, ++row) {
        const double shift = (row % 2) ? pitch / 2 : 0;
        for (double x = grille.left() + 2 + shift; x < grille.right(); x += pitch) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 215, 190, 38));
            p.drawEllipse(QPointF(x, y + 0.6), 1.5, 1.5);
            p.setBrush(QColor(4, 0, 2, 230));
            p.drawEllipse(QPointF(x, y), 1.35, 1.35);
        }
    }
    p.restore();
}

void PaintButtonRail(QPainter &p, const Skin &skin)
{
    Recess(p, buttonRail, 8, skin.inset, true);
}

// Digits three pixels wide and five tall, so the tiny preset numbers stay crisp at 100%.
const char *const digitRows[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"},
        {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"},
        {"###", "..#", "###", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"},
        {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"},
        {"###", "..#", ".#.", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"},
};

void PaintPixelNumber(QPainter &p, int number, int centreX, int top, const QColor &ink)
{
    const QString digits = QString::number(number);
    const int width = static_cast<int>(digits.size()) * 4 - 1;
    int x = centreX - width / 2;
    p.setPen(Qt::NoPen);
    for (const QChar d : digits) {
        const auto &glyph = digitRows[d.digitValue()];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[row][col] == '#')
                    p.fillRect(x + col, top + row, 1, 1, ink);
            }
        }
        x += 4;
    }
}

void PaintPresetPlate(QPainter &p, const Skin &skin)
{
    Recess(p, presetPlate, 5, skin.inset.darker(115), true);
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 8; ++i) {
            const int x = presetLeft + presetPitch * i;
            const int y = presetRows[row];
            // The number sits in the five rows between one button row and the next.
            PaintPixelNumber(p, row * 8 + i + 1, x + presetSize / 2, y - 6, QColor(236, 204, 136));
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
}

void PaintRightCheek(QPainter &p, const Skin &skin)
{
    Recess(p, rightCheek.adjusted(1.5, 1, -1.5, -1), 5, skin.inset.darker(120), false);
}

void PaintLeftCheek(QPainter &p, const Skin &skin)
{
    Recess(p, leftCheek.adjusted(2, 2, -2, -2), 6, skin.inset, true);
}

// A deterministic hash, so regenerating the felt gives the same picture every time.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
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

    // Fibres: a little per-pixel grain, stronger along the rows like brushed felt.
    for (int y = static_cast<int>(keyBed.top()); y < Outline::height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int rowGrain = static_cast<int>(Hash(7, y) % 5) - 2;
        for (int x = static_cast<int>(keyBed.left()); x < static_cast<int>(keyBed.right()); ++x) {
            const int grain = static_cast<int>(Hash(x, y) % 7) - 3 + rowGrain;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + grain, 0, 255),
                    std::clamp(qGreen(c) + grain / 2, 0, 255),
                    std::clamp(qBlue(c) + grain / 2, 0, 255));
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
    QLinearGradient shadow(0, lip.bottom(), 0, keyBed.top() + 4);
    shadow.setColorAt(0, QColor(0, 0, 0, 230));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawRect(
            QRectF(keyBed.left(), lip.bottom(), keyBed.width(), keyBed.top() + 4 - lip.bottom()));
}

} // namespace

QImage PaintCabinet(const Outline &outline, const Skin &skin)
{
    QImage image(Outline::width, Outline::height, QImage::Format_RGB32);
    image.fill(skin.rim);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    PaintLacquer(p, outline, skin);
    PaintKeyBed(p, image, skin);
    PaintLip(p, skin);
    PaintPanelTrim(p, outline);
    PaintSliderWells(p, skin);
    PaintDisplay(p, skin);
    PaintMeterPlate(p, skin);
    PaintName(p);
    PaintGrille(p, skin);
    PaintButtonRail(p, skin);
    PaintPresetPlate(p, skin);
    PaintRightCheek(p, skin);
    PaintLeftCheek(p, skin);
    p.end();
    return image;
}

} // namespace kalidon::artwork
