#include "mixer.h"

#include "paint.h"
#include "skins.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace kalidon::artwork {

namespace {

constexpr QRgb yellow = 0xffffff00;
constexpr QRgb nearYellow = 0xfffffe00;

// Where the mixer lays its widgets; the picture gives each a seat and keeps it calm.
const QRectF soundList(56, 32, 137, 82);
const QRectF muteButton(18, 32, 37, 17);
const QRectF closeButton(18, 98, 37, 17);
const QRectF animation(18, 56, 36, 40);
const QRectF keyStrip(200, 24, 29, 95);
const QRectF bender(240, 24, 41, 96);
// Each strip with its title above it, framed together.
const QRectF keyStripModule(197.5, 9.5, 34, 112);
const QRectF benderModule(237.5, 9.5, 48, 112);

const QSizeF windowSize(296, 136);
const double bodyLeft = 1.5;
const double bodyRight = 294.5;
const double bodyEndTop = 5;
const double bodyMidTop = 1.5;
const double bodyBottom = 132;
const double cornerRadius = 14;
const double footRadius = 9;
// The list with its title and the key strip share one well, the bender has its own;
// the buttons and the animation sit on the lacquer beside them.
const QRectF mainWell(54.5, 7, 178, 116);
const QRectF benderWell(236, 7, 52, 116);
const QRectF grille(16, 10, 37, 16);

// A quarter circle from a to b, bending round corner.
void Corner(QPainterPath &path, const QPointF &corner, const QPointF &to)
{
    constexpr double k = 0.5523;
    const QPointF from = path.currentPosition();
    path.cubicTo(from + (corner - from) * k, to + (corner - to) * k, to);
}

// A small console: rounded corners, its lid rising in a shallow arc to the middle.
QPainterPath Body()
{
    QPainterPath path;
    path.moveTo(bodyLeft, bodyBottom - footRadius);
    path.lineTo(bodyLeft, bodyEndTop + cornerRadius);
    Corner(path, QPointF(bodyLeft, bodyEndTop), QPointF(bodyLeft + cornerRadius, bodyEndTop));
    const double middle = (bodyLeft + bodyRight) / 2;
    path.quadTo(QPointF(middle, 2 * bodyMidTop - bodyEndTop),
            QPointF(bodyRight - cornerRadius, bodyEndTop));
    Corner(path, QPointF(bodyRight, bodyEndTop), QPointF(bodyRight, bodyEndTop + cornerRadius));
    path.lineTo(bodyRight, bodyBottom - footRadius);
    Corner(path, QPointF(bodyRight, bodyBottom), QPointF(bodyRight - footRadius, bodyBottom));
    path.lineTo(bodyLeft + footRadius, bodyBottom);
    Corner(path, QPointF(bodyLeft, bodyBottom), QPointF(bodyLeft, bodyBottom - footRadius));
    path.closeSubpath();
    return path;
}

// The rounded front edge the hands rest on.
void PaintLip(QPainter &p, const QPainterPath &body, const Skin &skin)
{
    const QRectF lip(
            0, mainWell.bottom() + 4, windowSize.width(), bodyBottom - mainWell.bottom() - 4);
    QLinearGradient edge(0, lip.top(), 0, lip.bottom());
    edge.setColorAt(0, skin.lacquerLight.lighter(140));
    edge.setColorAt(0.3, skin.lacquerLight);
    edge.setColorAt(1, skin.lacquerDark.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(edge);
    QPainterPath band;
    band.addRect(lip);
    p.drawPath(body.intersected(band));
    // The organ's gold line along the top of its lip, here too.
    const double line = lip.top() - 1.5;
    p.setPen(QPen(Cast(skin, QColor(40, 8, 14, 150)), 1.3));
    p.drawLine(QPointF(bodyLeft + 6, line + 0.8), QPointF(bodyRight - 6, line + 0.8));
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, line - 1, line + 1)), 1.3));
    p.drawLine(QPointF(bodyLeft + 5.5, line), QPointF(bodyRight - 5.5, line));
}

// A seat for a widget: a dark line close round it and a lit lip below, so it looks set
// into the panel rather than laid on it.
void Seat(QPainter &p, const QRectF &r, double radius)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 200, 190, 40), 1));
    p.drawPath(Rounded(r.adjusted(-0.5, 0.5, 0.5, 1.5), radius + 1));
    p.setPen(QPen(QColor(0, 0, 0, 170), 1));
    p.drawPath(Rounded(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5));
}

void Frame(QPainter &p, const Skin &skin, const QRectF &r, double radius)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.drawPath(Rounded(r.translated(0.5, 0.8), radius));
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, r.top(), r.bottom())), 1));
    p.drawPath(Rounded(r, radius));
}

void PaintAnimationWindow(QPainter &p, const Skin &skin)
{
    // A small glass window onto the animation: black when no frame covers it.
    const QRectF glass = animation;
    QLinearGradient depth(0, glass.top(), 0, glass.bottom());
    depth.setColorAt(0, QColor(4, 2, 4));
    depth.setColorAt(1, QColor(22, 10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(depth);
    p.drawRect(glass);
    Frame(p, skin, glass.adjusted(-0.5, -0.5, 0.5, 0.5), 1.5);
}

// A little speaker grille over the buttons, like the organ's.
void PaintGrille(QPainter &p, const Skin &skin)
{
    Recess(p, skin, grille, grille.height() / 2, skin.inset.lighter(115), false);
    p.save();
    p.setClipPath(Rounded(grille.adjusted(2, 2, -2, -2), grille.height() / 2 - 2));
    const double pitch = 4;
    const double rowStep = pitch * std::sqrt(3.0) / 2;
    int row = 0;
    for (double y = grille.top() + 3; y < grille.bottom(); y += rowStep, ++row) {
        const double shift = (row % 2) ? pitch / 2 : 0;
        for (double x = grille.left() + 2 + shift; x < grille.right(); x += pitch) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 215, 190, 38));
            p.drawEllipse(QPointF(x, y + 0.5), 1.2, 1.2);
            p.setBrush(QColor(4, 0, 2, 230));
            p.drawEllipse(QPointF(x, y), 1.05, 1.05);
        }
    }
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(MetalGradient(skin.trim, grille.top(), grille.bottom())), 1));
    p.setOpacity(0.55);
    p.drawPath(Rounded(grille.adjusted(-2, -2, 2, 2), grille.height() / 2 + 2));
    p.setOpacity(1);
}

QImage PaintWindow(int scale)
{
    const Skin &skin = Skins()[0];
    const QPainterPath body = Body();
    QImage image = Sized(windowSize.toSize(), QImage::Format_RGB32, scale);
    image.fill(skin.rim);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintSurface(p, body, QRectF(QPointF(0, 0), windowSize), bodyMidTop, skin);
    PaintLip(p, body, skin);
    p.setPen(QPen(skin.rim, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);

    Recess(p, skin, mainWell, 5, skin.inset, false);
    Recess(p, skin, benderWell, 5, skin.inset, false);
    PaintGrille(p, skin);
    Seat(p, muteButton, 2);
    Seat(p, closeButton, 2);
    PaintAnimationWindow(p, skin);
    Seat(p, soundList, 1);
    for (const QRectF &strip : {keyStrip, bender})
        Seat(p, strip, 0.5);
    for (const QRectF &module : {keyStripModule, benderModule})
        Frame(p, skin, module, 3);
    p.end();

    // Everything outside the body is the key colour; nothing inside may be. The outline is
    // the window's, in its own pixels, at every scale.
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (!body.contains(QPointF(x / scale + 0.5, y / scale + 0.5)))
                line[x] = yellow;
            else if ((line[x] | 0xff000000) == yellow)
                line[x] = nearYellow;
        }
    }
    return image;
}

// An ivory keyboard on its side, lowest note at the top, drawn row by row from the note
// the strip plays at that row: the sharps as ebony bars from the left, a seam where two
// naturals meet, and a gold mark at every C.
QImage PaintKeyStrip(int scale)
{
    const int width = 27;
    const int height = 150;
    const int blackLength = 17;
    // The strip's scale: 22.558945 twips per note, 15 twips per pixel.
    const auto noteAt = [](int row) {
        return static_cast<int>(std::nearbyint(row * 15 / 22.558945));
    };
    const bool sharp[12] = {
            false, true, false, true, false, false, true, false, true, false, true, false};

    QImage image = Sized(QSize(width, height), QImage::Format_RGB32, scale);
    QPainter p(&image);
    QLinearGradient ivory(0, 0, width, 0);
    ivory.setColorAt(0, QColor(214, 204, 182));
    ivory.setColorAt(0.3, QColor(252, 247, 232));
    ivory.setColorAt(1, QColor(230, 220, 198));
    p.fillRect(QRect(0, 0, width, height), ivory);
    QLinearGradient ebony(0, 0, blackLength, 0);
    ebony.setColorAt(0, QColor(16, 10, 10));
    ebony.setColorAt(0.8, QColor(52, 40, 38));
    ebony.setColorAt(1, QColor(26, 18, 18));
    const QColor seam(196, 182, 158);

    for (int row = 0; row < height; ++row) {
        const int note = noteAt(row);
        const int step = note % 12;
        const bool first = row == 0 || noteAt(row - 1) != note;
        if (sharp[step]) {
            p.fillRect(QRect(0, row, blackLength, 1), ebony);
            // Right of the bar the two naturals either side of it meet.
            if (first)
                p.fillRect(QRect(blackLength, row, width - blackLength, 1), seam);
        } else if (first && row > 0 && !sharp[(step + 11) % 12]) {
            p.fillRect(QRect(0, row, width, 1), seam);
        }
    }
    // Over the keys, so no later row covers it: a gold tick at the top of every C.
    for (int row = 0; row < height; ++row) {
        const int note = noteAt(row);
        if (note % 12 == 0 && (row == 0 || noteAt(row - 1) != note))
            p.fillRect(QRect(21, row, 4, 1), QColor(196, 138, 36));
    }
    // Shade at the far edge, where the keys run under the case.
    QLinearGradient shade(0, 0, width, 0);
    shade.setColorAt(0.85, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillRect(QRect(0, 0, width, height), shade);
    return image;
}

// A deep sea-green channel, darkest at the top where the pitch falls furthest, with a
// wedge showing how far. Every colour keeps its red low so the red XOR line lights up.
QImage PaintBender(int scale)
{
    const int width = 40;
    const int height = 160;
    const double shown = 94;
    const double usable = 39;
    QImage image = Sized(QSize(width, height), QImage::Format_RGB32, scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient water(0, 0, 0, shown);
    water.setColorAt(0, QColor(10, 52, 84));
    water.setColorAt(1, QColor(22, 110, 112));
    p.fillRect(QRect(0, 0, width, height), QColor(22, 110, 112));
    p.fillRect(QRectF(0, 0, width, shown), water);

    QPainterPath wedge;
    wedge.moveTo(8, 2);
    wedge.lineTo(usable - 8, 2);
    wedge.lineTo(usable / 2 + 0.8, shown - 3);
    wedge.lineTo(usable / 2 - 0.8, shown - 3);
    wedge.closeSubpath();
    QLinearGradient glow(0, 0, 0, shown);
    glow.setColorAt(0, QColor(30, 150, 190, 170));
    glow.setColorAt(1, QColor(30, 150, 190, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPath(wedge);

    // Ticks on both sides: long ones at the quarters, short ones between.
    for (int i = 0; i <= 16; ++i) {
        const double y = 1.5 + i * (shown - 3) / 16;
        const double length = i % 4 == 0 ? 6 : 3;
        const QColor ink = i % 4 == 0 ? QColor(40, 236, 226) : QColor(24, 180, 190);
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(1, y), QPointF(1 + length, y));
        p.drawLine(QPointF(usable - 1 - length, y), QPointF(usable - 1, y));
    }
    // Soft inner shadow under the border, so the channel looks sunk.
    QLinearGradient inner(0, 0, 0, 5);
    inner.setColorAt(0, QColor(0, 0, 0, 120));
    inner.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, width, 5), inner);
    return image;
}

struct Fader
{
    double x;
    double knob;
};

// Three faders on a dark plate in a metal frame: it reads on lacquer, wood, black and sky.
QImage PaintMixerIcon(bool lit, int scale)
{
    QImage image = ClearSized(QSize(28, 22), scale);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Metal &trim = Skins()[0].trim;
    const QRectF plate(1.5, 1.5, 25, 19);

    p.setPen(QPen(QColor(12, 4, 6, 230), 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plate, 4, 4);
    QLinearGradient face(0, plate.top(), 0, plate.bottom());
    face.setColorAt(0, lit ? QColor(60, 28, 36) : QColor(44, 20, 26));
    face.setColorAt(1, lit ? QColor(28, 10, 16) : QColor(16, 6, 10));
    p.setBrush(face);
    p.setPen(QPen(QBrush(MetalGradient(trim, plate.top(), plate.bottom())), lit ? 1.4 : 1.1));
    p.drawRoundedRect(plate, 4, 4);

    const Fader faders[] = {{8.5, 13}, {14, 7.5}, {19.5, 11}};
    const double slotTop = 5.5;
    const double slotBottom = 16.5;
    for (const Fader &f : faders) {
        p.setPen(QPen(QColor(0, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(f.x, slotTop), QPointF(f.x, slotBottom));
        if (lit) {
            // The level under each knob glows, green rising into amber.
            QLinearGradient level(0, slotBottom, 0, slotTop);
            level.setColorAt(0, QColor(60, 230, 90));
            level.setColorAt(0.6, QColor(200, 240, 60));
            level.setColorAt(1, QColor(255, 170, 40));
            p.setPen(QPen(QBrush(level), 1.4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(f.x, f.knob), QPointF(f.x, slotBottom));
        }
        const QRectF knob(f.x - 2.5, f.knob - 1.5, 5, 3);
        QLinearGradient cap(0, knob.top(), 0, knob.bottom());
        cap.setColorAt(0, lit ? QColor(255, 255, 255) : trim.shine);
        cap.setColorAt(1, lit ? QColor(255, 236, 170) : trim.shadow);
        p.setPen(QPen(QColor(20, 8, 4), 0.8));
        p.setBrush(cap);
        p.drawRoundedRect(knob, 1, 1);
    }
    return image;
}

void Outlined(QPainter &p, const QPainterPath &shape)
{
    // A dark halo first, so the white pointer shows on light ground and dark alike.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 90), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shape.translated(0.8, 1));
    p.setPen(QPen(QColor(0, 0, 0), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(shape);
}

// An arrow pointing right along the keys; its tip, the centre of pixel (29, 15), picks
// the note.
QImage PaintStripCursor()
{
    QImage image = ClearSized(QSize(32, 32), 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double y = 15.5;
    QPainterPath arrow;
    arrow.moveTo(29.5, y);
    arrow.lineTo(20, y - 6.5);
    arrow.lineTo(20, y - 2);
    arrow.lineTo(4, y - 2);
    arrow.lineTo(4, y + 2);
    arrow.lineTo(20, y + 2);
    arrow.lineTo(20, y + 6.5);
    arrow.closeSubpath();
    Outlined(p, arrow);
    // A gold dot marks the very row that plays.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 150, 40));
    p.drawEllipse(QPointF(23.5, y), 1.4, 1.4);
    return image;
}

// Up and down with a bar across the middle: the bar, at pixel (15, 15), is the height
// that bends.
QImage PaintBenderCursor()
{
    QImage image = ClearSized(QSize(32, 32), 1);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double x = 15.5;
    const double y = 15.5;
    QPainterPath arrows;
    arrows.moveTo(x, y - 13);
    arrows.lineTo(x + 6, y - 6.5);
    arrows.lineTo(x + 2, y - 6.5);
    arrows.lineTo(x + 2, y - 1.5);
    arrows.lineTo(x + 8, y - 1.5);
    arrows.lineTo(x + 8, y + 1.5);
    arrows.lineTo(x + 2, y + 1.5);
    arrows.lineTo(x + 2, y + 6.5);
    arrows.lineTo(x + 6, y + 6.5);
    arrows.lineTo(x, y + 13);
    arrows.lineTo(x - 6, y + 6.5);
    arrows.lineTo(x - 2, y + 6.5);
    arrows.lineTo(x - 2, y + 1.5);
    arrows.lineTo(x - 8, y + 1.5);
    arrows.lineTo(x - 8, y - 1.5);
    arrows.lineTo(x - 2, y - 1.5);
    arrows.lineTo(x - 2, y - 6.5);
    arrows.lineTo(x - 6, y - 6.5);
    arrows.closeSubpath();
    Outlined(p, arrows);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 40, 40));
    p.drawRect(QRectF(x - 6.5, y - 0.5, 13, 1));
    return image;
}

} // namespace

QList<MixerPicture> MixerPictures()
{
    const auto rgb = QImage::Format_RGB888;
    const auto argb = QImage::Format_ARGB32;
    QList<MixerPicture> pictures;
    // The pointers stay at one size: the window system scales pointers its own way. The
    // bender is drawn over pixel by pixel (its moving line), and stays one plain picture.
    for (const int scale : {1, 2}) {
        const QString at = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        pictures.append({{QStringLiteral("mixer%1.png").arg(at), PaintWindow(scale), rgb},
                {QStringLiteral("strip%1.png").arg(at), PaintKeyStrip(scale), rgb},
                {QStringLiteral("mixer_open%1.png").arg(at), PaintMixerIcon(false, scale), argb},
                {QStringLiteral("mixer_close%1.png").arg(at), PaintMixerIcon(true, scale), argb}});
    }
    pictures.append({{QStringLiteral("bender.png"), PaintBender(1), rgb},
            {QStringLiteral("strip_cursor.png"), PaintStripCursor(), argb},
            {QStringLiteral("bender_cursor.png"), PaintBenderCursor(), argb}});
    return pictures;
}

} // namespace kalidon::artwork
