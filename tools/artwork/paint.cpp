/*
 * Drawing helpers shared by the skin pictures: colour blending, vertical metal gradients, sunken
 * plates, the layered cabinet surface, scaled image buffers, repeatable noise, wood grain and
 * lettering. PaintSurface picks FillWood or FillBody by the skin's finish, then lays glow, end
 * shading, gloss or piano reflections and a bevel over the same shape in that order. FillWood asks
 * ScaleOf for the painter's density so WoodGrain, built on Fractal, Noise and Hash, computes one
 * grain pixel per device pixel. Cast is applied to colours tuned for the warm cabinet before they
 * are painted on other finishes.
 */
#include "paint.h"

#include <QFontDatabase>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kalidon::artwork {

QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
            a.greenF() + (b.greenF() - a.greenF()) * t, a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Keeps the tuned colour's weighted grey and alpha but takes its hue from skin.cast. For tuned
// (255,210,200) the grey is about 0.872; with cast (255,238,214), whose grey is about 0.943, red
// becomes 0.872 × 1 / 0.943 ≈ 0.925, about 236.
QColor Cast(const Skin &skin, const QColor &tuned)
{
    // The burgundy skin's cast is a default QColor, so its colours pass through untouched.
    if (!skin.cast.isValid())
        return tuned;
    const double grey = 0.30 * tuned.redF() + 0.59 * tuned.greenF() + 0.11 * tuned.blueF();
    const double castGrey =
            0.30 * skin.cast.redF() + 0.59 * skin.cast.greenF() + 0.11 * skin.cast.blueF();
    // A channel brighter than the cast's grey scales above the tuned grey and can pass 1, hence
    // the clamp.
    const auto channel = [&](double c) {
        return std::clamp(grey * c / castGrey, 0.0, 1.0);
    };
    return QColor::fromRgbF(channel(skin.cast.redF()), channel(skin.cast.greenF()),
            channel(skin.cast.blueF()), tuned.alphaF());
}

// Both ends sit at x = 0, so the colour changes only with y, from shine at y0 to foot at y1.
QLinearGradient MetalGradient(const Metal &metal, double y0, double y1)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0.0, metal.shine);
    g.setColorAt(0.4, metal.body);
    g.setColorAt(0.6, metal.shadow);
    g.setColorAt(1.0, metal.foot);
    return g;
}

QPainterPath Rounded(const QRectF &r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void Recess(QPainter &p,
        const Skin &skin,
        const QRectF &r,
        double radius,
        const QColor &fill,
        bool trimLine)
{
    // Order matters: each layer is painted over the one before and only its uncovered part shows.
    p.setPen(Qt::NoPen);
    p.setBrush(Cast(skin, QColor(255, 210, 200, 46)));
    // The lit lip reaches 1.2 below the plate and the dark rim only 0.4, so about 0.8 pixel of
    // light shows along the bottom edge.
    p.drawPath(Rounded(r.adjusted(-1, -0.5, 1, 1.2), radius + 1));
    p.setBrush(Cast(skin, QColor(20, 4, 8, 200)));
    p.drawPath(Rounded(r.adjusted(-1, -1, 1, 0.4), radius + 1));

    QLinearGradient body(0, r.top(), 0, r.bottom());
    body.setColorAt(0, fill.darker(135));
    body.setColorAt(0.25, fill);
    body.setColorAt(1, fill.lighter(112));
    p.setBrush(body);
    p.drawPath(Rounded(r, radius));

    // The shadow fades out over the top 6 logical pixels, whatever the plate's height.
    QLinearGradient shade(0, r.top(), 0, r.top() + 6);
    shade.setColorAt(0, QColor(0, 0, 0, 120));
    shade.setColorAt(1, QColor(0, 0, 0, 0));
    p.setBrush(shade);
    p.drawPath(Rounded(r, radius));

    if (trimLine) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(MetalGradient(skin.trim, r.top(), r.bottom())), 1));
        // Opacity is painter state, so it is set back to 1 before later drawing.
        p.setOpacity(0.55);
        // The ring sits 2.5 outside the plate and its radius grows by the same amount, keeping the
        // corners concentric.
        p.drawPath(Rounded(r.adjusted(-2.5, -2.5, 2.5, 2.5), radius + 2.5));
        p.setOpacity(1);
    }
}

namespace {

void FillBody(QPainter &p, const QPainterPath &shape, double top, double bottom, const Skin &skin)
{
    QLinearGradient body(0, top, 0, bottom);
    body.setColorAt(0.0, skin.lacquerLight);
    body.setColorAt(0.55, Mix(skin.lacquerLight, skin.lacquerDark, 0.55));
    body.setColorAt(1.0, skin.lacquerDark);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(shape);
}

void FillWood(
        QPainter &p, const QPainterPath &shape, const QRectF &area, double top, const Skin &skin)
{
    // The grain seed is fixed at 7, so every wood picture and every redraw gets the same board.
    const int scale = ScaleOf(p);
    const QImage grain =
            WoodGrain(area.size().toSize(), skin.lacquerLight, skin.lacquerDark, 7, scale);
    p.setPen(Qt::NoPen);
    // The grain holds scale pixels to a logical one: the brush maps them back.
    QBrush brush(grain);
    brush.setTransform(QTransform::fromScale(1.0 / scale, 1.0 / scale));
    p.setBrush(brush);
    p.drawPath(shape);
    // Oiled wood darkens towards the floor like any cabinet standing under a lamp.
    QLinearGradient shade(0, top, 0, area.bottom());
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 70));
    p.setBrush(shade);
    p.drawPath(shape);
}

// Black lacquer shows its depth only in what it reflects: a long window line near the
// top, a soft fall of light below it, and two slanted streaks from a tall window.
void PianoReflections(QPainter &p, const QPainterPath &shape, const QRectF &area, double top)
{
    // A band 60 pixels tall, brightest a fifth of the way down and clear at both ends.
    QLinearGradient fall(0, top, 0, top + 60);
    fall.setColorAt(0.0, QColor(235, 242, 255, 0));
    fall.setColorAt(0.2, QColor(235, 242, 255, 22));
    fall.setColorAt(1.0, QColor(235, 242, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(fall);
    p.drawPath(shape);

    QLinearGradient line(area.left(), 0, area.right(), 0);
    line.setColorAt(0.00, QColor(235, 242, 255, 0));
    line.setColorAt(0.15, QColor(235, 242, 255, 44));
    line.setColorAt(0.50, QColor(235, 242, 255, 64));
    line.setColorAt(0.85, QColor(235, 242, 255, 44));
    line.setColorAt(1.00, QColor(235, 242, 255, 0));
    p.setBrush(line);
    // The bright line is a rounded strip 3 tall starting 7 below top, cut to the shape so it never
    // leaves the silhouette.
    p.drawPath(shape.intersected(Rounded(QRectF(area.left(), top + 7, area.width(), 3), 1.5)));

    // Two streaks at 6% and 13% of the width; each keeps a width of 4.5% and leans left as it
    // falls to the bottom.
    for (const double x : {area.width() * 0.06, area.width() * 0.13}) {
        QPainterPath streak;
        streak.moveTo(x, top);
        streak.lineTo(x + area.width() * 0.045, top);
        streak.lineTo(x - area.width() * 0.025, area.bottom());
        streak.lineTo(x - area.width() * 0.07, area.bottom());
        streak.closeSubpath();
        QLinearGradient fade(0, top, 0, area.bottom());
        fade.setColorAt(0, QColor(220, 230, 255, 20));
        fade.setColorAt(1, QColor(220, 230, 255, 0));
        p.setBrush(fade);
        p.drawPath(streak.intersected(shape));
    }
}

} // namespace

void PaintSurface(
        QPainter &p, const QPainterPath &shape, const QRectF &area, double top, const Skin &skin)
{
    if (skin.finish == Finish::Wood)
        FillWood(p, shape, area, top, skin);
    else
        FillBody(p, shape, top, area.bottom(), skin);

    // Light falls from above the middle; the ends of the cabinet sit a little in shade.
    // Black shows a lamp as a reflection, not as a glow.
    const int glowAlpha = skin.finish == Finish::Piano ? 24 : 70;
    // The radius follows the picture's width against 719 pixels; the 296-wide mixer gets about 430
    // × 296 / 719 ≈ 177.
    QRadialGradient glow(QPointF(area.center().x(), area.top() - 40), 430 * area.width() / 719);
    glow.setColorAt(0.0, Cast(skin, QColor(255, 225, 215, glowAlpha)));
    // The middle stop keeps the 22/70 proportion of the centre: 70 gives 22, while Piano's 24
    // gives 24 × 22 / 70 = 7 by integer division.
    glow.setColorAt(0.5, Cast(skin, QColor(255, 210, 200, glowAlpha * 22 / 70)));
    glow.setColorAt(1.0, Cast(skin, QColor(255, 210, 200, 0)));
    p.setBrush(glow);
    p.drawPath(shape);
    // Darkening covers only the outer 8% at each end and is clear between.
    QLinearGradient ends(area.left(), 0, area.right(), 0);
    ends.setColorAt(0.0, QColor(0, 0, 0, 60));
    ends.setColorAt(0.08, QColor(0, 0, 0, 0));
    ends.setColorAt(0.92, QColor(0, 0, 0, 0));
    ends.setColorAt(1.0, QColor(0, 0, 0, 60));
    p.setBrush(ends);
    p.drawPath(shape);

    if (skin.finish == Finish::Piano) {
        PianoReflections(p, shape, area, top);
    } else {
        // A broad soft reflection across the top, as on a polished lid; oiled wood
        // is satin, so it only glows.
        const int alpha = skin.finish == Finish::Wood ? 26 : 46;
        QLinearGradient gloss(0, top, 0, top + 40);
        gloss.setColorAt(0.0, Cast(skin, QColor(255, 235, 225, alpha)));
        gloss.setColorAt(1.0, Cast(skin, QColor(255, 235, 225, 0)));
        p.setPen(Qt::NoPen);
        p.setBrush(gloss);
        p.drawPath(shape);
    }

    // Polished edge: a bright bevel just inside the silhouette.
    p.setBrush(Qt::NoBrush);
    // The pale stroke is shifted 1.2 down and drawn first; the rim stroke on the exact path then
    // covers its upper side, leaving a bright line just within the edge.
    p.setPen(QPen(Cast(skin, QColor(255, 215, 205, 90)), 1.2));
    p.drawPath(shape.translated(0, 1.2));
    p.setPen(QPen(skin.rim, 1.4));
    p.drawPath(shape);
}

QImage Sized(const QSize &size, QImage::Format format, int scale)
{
    // The pixels are not cleared here; callers fill them, as ClearSized does.
    QImage image(size * scale, format);
    // With this ratio a QPainter on the image works in logical units.
    image.setDevicePixelRatio(scale);
    return image;
}

QImage ClearSized(const QSize &size, int scale)
{
    QImage image = Sized(size, QImage::Format_ARGB32_Premultiplied, scale);
    image.fill(Qt::transparent);
    return image;
}

int ScaleOf(const QPainter &p)
{
    // Rounds the device's ratio to the nearest whole scale, so 2.0 gives 2.
    return static_cast<int>(std::lround(p.device()->devicePixelRatio()));
}

std::uint32_t Hash(std::uint32_t x, std::uint32_t y)
{
    // Unsigned multiplication wraps modulo 2^32, so the mix is well defined and repeatable on
    // every platform.
    std::uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Value noise: four lattice corners get hashed values in [0, 1] and are blended smoothly, so the
// result also stays in [0, 1].
double Noise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    // Going through int64 makes a negative floor such as -1 wrap to 0xffffffff instead of
    // converting a negative double straight to unsigned.
    const auto xi = static_cast<std::uint32_t>(static_cast<std::int64_t>(fx));
    const auto yi = static_cast<std::uint32_t>(static_cast<std::int64_t>(fy));
    const auto corner = [&](std::uint32_t i, std::uint32_t j) {
        // Multiplying the seed by two different primes moves the whole lattice, giving each seed
        // its own field; only the low 16 bits are used.
        return (Hash(xi + i + seed * 7919u, yi + j + seed * 104729u) & 0xffffu) / 65535.0;
    };
    const double tx = x - fx;
    const double ty = y - fy;
    // The smoothstep 3t² − 2t³ is flat at 0 and 1, so cells join without creases; t = 0.5 still
    // maps to 0.5.
    const double sx = tx * tx * (3 - 2 * tx);
    const double sy = ty * ty * (3 - 2 * ty);
    const double top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const double bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

// Each octave doubles the frequency, halves the weight and uses seed + i; dividing by the total
// weight (1.875 for four octaves) keeps the result in [0, 1].
double Fractal(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0;
    double weight = 0;
    double amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * Noise(x, y, seed + static_cast<std::uint32_t>(i));
        weight += amplitude;
        amplitude /= 2;
        x *= 2;
        y *= 2;
    }
    return sum / weight;
}

QImage WoodGrain(
        const QSize &size, const QColor &light, const QColor &dark, std::uint32_t seed, int scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    for (int row = 0; row < image.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        // Maps a device pixel's centre back to logical coordinates: at scale 2, rows 0 and 1
        // sample y = -0.25 and 0.25, so both scales draw the same grain.
        const double y = (row + 0.5) / scale - 0.5;
        for (int column = 0; column < image.width(); ++column) {
            const double x = (column + 0.5) / scale - 0.5;
            // Rings run far along the board and wave slowly across it.
            const double warp = Fractal(x / 210.0, y / 34.0, seed, 4);
            // A new ring starts every 7.5 logical rows, pushed up and down by the warped noise and
            // a slow diagonal sine.
            const double rings = y / 7.5 + warp * 9 + 1.3 * std::sin(x / 83.0 + y / 51.0);
            const double phase = rings - std::floor(rings);
            // The raised cosine peaks at phase 0, and the fourth power narrows it into thin dark
            // latewood bands.
            const double late = std::pow(0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase), 4);
            // Fine pores drawn out into streaks, and a broad figure of lighter and darker wood.
            const double pores = Noise(x / 11.0, y * 1.4, seed + 11);
            const double figure = Fractal(x / 70.0, y / 12.0, seed + 23, 3);
            // The base of 0.18 keeps most wood near the light colour; pores and figure push it
            // either way before the clamp.
            const double t = std::clamp(
                    0.18 + 0.42 * late + 0.22 * (pores - 0.5) + 0.55 * (figure - 0.5), 0.0, 1.0);
            line[column] = Mix(light, dark, t).rgb();
        }
    }
    return image;
}

QFont NameFont(int pixelSize)
{
    // Rounded bold letters suit a toy-like instrument; fall back to any Hebrew-capable face.
    const QStringList families = QFontDatabase::families(QFontDatabase::Hebrew);
    // If no listed family is found, DejaVu Sans is requested anyway and Qt's font matching picks
    // the face.
    QString family = QStringLiteral("DejaVu Sans");
    for (const char *wanted : {"Aharoni CLM", "Nachlieli CLM", "Simple CLM", "DejaVu Sans"}) {
        if (families.contains(QString::fromLatin1(wanted))) {
            family = QString::fromLatin1(wanted);
            break;
        }
    }
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath CentredText(const QString &text, const QFont &font, const QPointF &centre)
{
    QPainterPath path;
    // addText puts the baseline at y = 0; centring the bounding box then centres the letters' ink,
    // not their advance.
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    path.translate(centre - box.center());
    return path;
}

} // namespace kalidon::artwork
