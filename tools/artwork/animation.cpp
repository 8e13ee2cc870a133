#include "animation.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace kalidon::artwork {

namespace {

constexpr int frameCount = 8;
const QColor wine(52, 8, 16);
const QColor rimGold(204, 154, 62);
const QColor noteGold(250, 214, 118);
const QColor noteShade(176, 112, 34);
const QColor barRed(196, 44, 40);
const QColor barAmber(232, 150, 48);
const QColor barCap(255, 232, 150);
// The inside of the rim, repainted by every frame after the first.
const QRect inside(3, 3, 30, 34);

QColor Blend(const QColor &ink, double t)
{
    return QColor::fromRgbF(wine.redF() + (ink.redF() - wine.redF()) * t,
            wine.greenF() + (ink.greenF() - wine.greenF()) * t,
            wine.blueF() + (ink.blueF() - wine.blueF()) * t);
}

// The inside at step f of the cycle, in the inside's own coordinates.
void PaintInside(QPainter &p, int f)
{
    const double phase = 2 * std::numbers::pi * f / frameCount;
    p.fillRect(QRect(QPoint(0, 0), inside.size()), wine);

    // Five meter bars rising and falling out of step, red at the foot, amber above, a
    // bright cap on top.
    for (int b = 0; b < 5; ++b) {
        const double level =
                0.5 + 0.3 * std::sin(phase + b * 1.9) + 0.2 * std::sin(2 * phase + b * 0.7);
        const int height = 3 + static_cast<int>(std::lround(9 * level));
        const int x = 1 + b * 6;
        const int foot = 33;
        p.fillRect(QRect(x, foot - height, 4, height), barAmber);
        p.fillRect(QRect(x, foot - std::min(height, 3), 4, std::min(height, 3)), barRed);
        p.fillRect(QRect(x, foot - height, 4, 1), barCap);
    }

    // The note hops once a cycle and sways as it lands.
    const double hop = 4 * std::abs(std::sin(phase / 2));
    const double sway = 9 * std::sin(phase);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(13, 17 - hop);
    p.rotate(sway);
    QPainterPath note;
    note.addEllipse(QPointF(0, 0), 4.6, 3.3);
    QTransform tilt;
    tilt.rotate(-22);
    note = tilt.map(note);
    note.addRect(QRectF(3.2, -14, 1.6, 13.5));
    QPainterPath flag;
    flag.moveTo(4.8, -14);
    flag.cubicTo(6.5, -10, 11, -9.5, 9.5, -3.5);
    flag.cubicTo(9.4, -7, 7, -8.5, 4.8, -9);
    flag.closeSubpath();
    note = note.united(flag);
    p.setPen(QPen(noteShade, 1.0));
    p.setBrush(noteGold);
    p.drawPath(note);
    p.restore();
}

} // namespace

QSize AnimationSize()
{
    return {36, 40};
}

QList<QRgb> AnimationColours()
{
    QList<QRgb> colours{wine.rgb()};
    for (const QColor &ink : {rimGold, noteGold, noteShade, barRed, barAmber, barCap}) {
        for (int step = 1; step <= 8; ++step)
            colours.push_back(Blend(ink, step / 8.0).rgb());
    }
    return colours;
}

std::vector<GifImage> PaintAnimation()
{
    std::vector<GifImage> frames;
    for (int f = 0; f < frameCount; ++f) {
        // A little longer on the landing, when the meter peaks.
        const int delay = f % 4 == 0 ? 13 : 10;
        if (f == 0) {
            QImage whole(AnimationSize(), QImage::Format_RGB32);
            whole.fill(wine);
            QPainter p(&whole);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(rimGold, 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(whole.rect()).adjusted(1, 1, -1, -1), 5, 5);
            p.setRenderHint(QPainter::Antialiasing, false);
            p.translate(inside.topLeft());
            PaintInside(p, f);
            p.end();
            frames.push_back({whole, QPoint(0, 0), delay});
        } else {
            QImage part(inside.size(), QImage::Format_RGB32);
            QPainter p(&part);
            PaintInside(p, f);
            p.end();
            frames.push_back({part, inside.topLeft(), delay});
        }
    }
    return frames;
}

} // namespace kalidon::artwork
