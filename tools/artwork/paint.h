#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainterPath>
#include <QString>

#include <cstdint>

class QPainter;

namespace kalidon::artwork {

// A polished metal for trim and lettering: four stops from the top of a part to its
// bottom, and the dark line that holds raised letters together.
struct Metal
{
    QColor shine;
    QColor body;
    QColor shadow;
    QColor foot;
    QColor edge;
};

// What the cabinet's surface is made of; each one lights differently.
enum class Finish { Lacquer, Wood, Piano, Candy };

// Everything that makes one skin differ from another; the layout and outline stay put.
struct Skin
{
    QString organFile;
    QString boardFile;
    Finish finish;
    QColor lacquerLight; // lit top of the cabinet
    QColor lacquerDark; // shaded bottom
    QColor rim; // outer edge of the silhouette
    QColor inset; // recessed plates and wells
    QColor felt; // key bed
    QColor glassLight; // display window
    QColor glassDark;
    Metal trim;
    QColor scale; // marks beside the slider wells
    // Highlights and shadows were tuned in the burgundy cabinet's warm light; a valid
    // cast moves them into this finish's own light, keeping brightness and alpha.
    QColor cast;
};

QColor Mix(const QColor &a, const QColor &b, double t);
QColor Cast(const Skin &skin, const QColor &tuned);
QLinearGradient MetalGradient(const Metal &metal, double y0, double y1);
QPainterPath Rounded(const QRectF &r, double radius);

// A plate sunk into the surface: a lit lower lip, a dark rim, a shadow under the top edge.
void Recess(QPainter &p,
        const Skin &skin,
        const QRectF &r,
        double radius,
        const QColor &fill,
        bool trimLine);

// Fills shape with the skin's finish, lit from above its middle. area is the picture's
// rectangle, top the first row the surface can reach.
void PaintSurface(
        QPainter &p, const QPainterPath &shape, const QRectF &area, double top, const Skin &skin);

// A picture of logical size drawn at scale (1 or 2): the image holds size * scale pixels and
// a painter on it works in logical pixels, so every part is drawn afresh at that density.
QImage Sized(const QSize &size, QImage::Format format, int scale);
// The same, clear, for a picture with a transparent ground (icons, small parts).
QImage ClearSized(const QSize &size, int scale);

// The scale a painter draws at (the picture's device pixel ratio).
int ScaleOf(const QPainter &p);

// Deterministic noise, so redrawing gives the same pictures byte for byte.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y);
double Noise(double x, double y, std::uint32_t seed);
double Fractal(double x, double y, std::uint32_t seed, int octaves);

// Flat-sawn figure: long streaks along x with slow waving growth rings.
// size is logical; the grain is computed at every one of its size * scale pixels.
QImage WoodGrain(const QSize &size,
        const QColor &light,
        const QColor &dark,
        std::uint32_t seed,
        int scale = 1);

// Bold rounded Hebrew letters for the name; any Hebrew-capable face will do.
QFont NameFont(int pixelSize);

// Hebrew text as a path centred on centre.
QPainterPath CentredText(const QString &text, const QFont &font, const QPointF &centre);

// Digits three pixels wide and five tall, crisp at 100%.

} // namespace kalidon::artwork
