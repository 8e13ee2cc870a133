/*
 * Small custom-painted widgets for the organ panel: a level bar, a mute speaker with its red
 * strike, preset digits, an indicator lamp and a clickable label. Each draws itself in paintEvent
 * from its current size and a few fields, so a setter only stores its value and calls update().
 * The mute icon and the hover label accept presses so the window behind them starts no drag, and
 * report a click only when the release lands inside them. The strike and the preset digits let
 * presses fall through to what lies beneath.
 */
#include "organ/panel_widgets.h"

#include "common/twips.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace kalidon {

MeterBar::MeterBar(QWidget *parent) : QWidget(parent) { }

void MeterBar::setTwips(double widthTwips, int heightTwips)
{
    widthTwips_ = widthTwips;
    // Width comes from fractional twips rounded to the nearest pixel, while height goes through
    // px(); widthTwips_ keeps the unrounded value for widthTwips().
    resize(static_cast<int>(std::lround(widthTwips / twipsPerPixel)), px(heightTwips));
    update();
}

void MeterBar::paintEvent(QPaintEvent *)
{
    // A bar with no width has nothing to paint.
    if (width() <= 0)
        return;
    QPainter p(this);
    // Green to amber to red over the full travel, so a short bar stays green.
    const qreal full = 750.0 / twipsPerPixel;
    // The gradient runs over the fixed full width, not width(), so the colour at any x is the same
    // at every length and a wider bar only reveals more of it.
    QLinearGradient g(0, 0, full, 0);
    g.setColorAt(0, QColor(40, 220, 90));
    g.setColorAt(0.6, QColor(240, 210, 40));
    g.setColorAt(1, QColor(240, 50, 30));
    p.fillRect(rect(), g);
    p.setPen(QColor(0, 0, 0, 70));
    // Faint dark lines every fourth pixel, starting at x = 3, split the bar into segments.
    for (int x = 3; x < width(); x += 4)
        p.drawLine(x, 0, x, height());
}

MuteIcon::MuteIcon(QWidget *parent) : QWidget(parent)
{
    // Tracking lets mouseMoveEvent run with no button held, so pointerMoved fires on every move
    // over the icon.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("השתקה"));
}

void MuteIcon::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width(), h = height();
    QPainterPath speaker;
    speaker.moveTo(w * 0.12, h * 0.38);
    speaker.lineTo(w * 0.32, h * 0.38);
    speaker.lineTo(w * 0.55, h * 0.16);
    speaker.lineTo(w * 0.55, h * 0.84);
    speaker.lineTo(w * 0.32, h * 0.62);
    speaker.lineTo(w * 0.12, h * 0.62);
    speaker.closeSubpath();
    p.fillPath(speaker, QColor(246, 231, 176));
    p.setPen(QPen(QColor(246, 231, 176), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Arc angles are in sixteenths of a degree: each wave spans -50 to +50 degrees, facing right,
    // the second wider and taller than the first.
    p.drawArc(QRectF(w * 0.45, h * 0.3, w * 0.3, h * 0.4), -50 * 16, 100 * 16);
    p.drawArc(QRectF(w * 0.4, h * 0.18, w * 0.5, h * 0.64), -50 * 16, 100 * 16);
}

void MuteIcon::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the click is the icon's and the window does not start a drag.
    event->accept();
}

void MuteIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the icon before its release is no click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

void MuteIcon::mouseMoveEvent(QMouseEvent *)
{
    emit pointerMoved();
}

StrikeLine::StrikeLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StrikeLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    // From bottom-left to top-right, inset 2 pixels so the round caps of the 2.2-wide pen stay
    // inside the widget.
    p.drawLine(QPointF(2, height() - 2), QPointF(width() - 2, 2));
}

namespace {
// Three by five digits, '#' inked.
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
const QColor numberInk(246, 231, 176);
const QColor numberRim(12, 4, 6, 170);
} // namespace

PresetNumber::PresetNumber(int number, QWidget *parent) : QLabel(QString::number(number), parent)
{
    // Part of the panel: a press here is a press on the background.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PresetNumber::paintEvent(QPaintEvent *)
{
    const QString digits = text();
    if (devicePixelRatioF() > 1) {
        // A denser screen has the pixels for real letters: pixel digits would come out in
        // blocks of uneven width at 1.5x, and coarse at 2x.
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setBold(true);
        f.setPixelSize(8);
        QPainterPath path;
        // addText puts the baseline at y = 0; the path is then moved so its bounding box's centre
        // meets the widget's centre.
        path.addText(0, 0, f, digits);
        const QRectF box = path.boundingRect();
        path.translate(QPointF(width(), height()) / 2 - box.center());
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The rim is drawn first as a 2-pixel stroke and the fill goes over it, so only the
        // stroke's outer half shows around the letters.
        p.setPen(QPen(numberRim, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::NoPen);
        p.setBrush(numberInk);
        p.drawPath(path);
        return;
    }
    // Each digit is 3 pixels wide with a 1-pixel gap, the last gap dropped: "12" inks 2*4-1 = 7
    // pixels, and in a 20-pixel-wide label starts at 10-3 = 7. The 5 rows are centred vertically
    // the same way.
    const int inkWidth = static_cast<int>(digits.size()) * 4 - 1;
    const int left = width() / 2 - inkWidth / 2;
    const int top = (height() - 5) / 2;
    // An alpha mask of the inked pixels only; ink.valid skips any glyph pixel that would fall
    // outside the widget.
    QImage ink(size(), QImage::Format_Alpha8);
    ink.fill(0);
    int x = left;
    for (const QChar d : digits) {
        const auto &glyph = digitRows[d.digitValue()];
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col < 3; ++col) {
                if (glyph[row][col] == '#' && ink.valid(x + col, top + row))
                    ink.scanLine(top + row)[x + col] = 255;
            }
        }
        x += 4;
    }
    QPainter p(this);
    // Second pass over every pixel: an inked one takes numberInk, and a blank one with an inked
    // pixel among its eight neighbours takes numberRim, giving a one-pixel outline. The rest stay
    // unpainted so the button shows through.
    for (int y = 0; y < height(); ++y) {
        for (int x = 0; x < width(); ++x) {
            bool inked = false, near = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    if (ink.valid(x + dx, y + dy) && ink.constScanLine(y + dy)[x + dx])
                        (dx == 0 && dy == 0 ? inked : near) = true;
                }
            }
            if (inked || near)
                p.fillRect(x, y, 1, 1, inked ? numberInk : numberRim);
        }
    }
}

Lamp::Lamp(QWidget *parent) : QWidget(parent), colour_(Qt::black) { }

void Lamp::setColour(const QColor &colour)
{
    colour_ = colour;
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel pen lies inside the widget instead of being clipped at
    // its edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The highlight sits up and left of centre by a fifth of the size, fading from a lighter shade
    // to colour_ over 0.7 of the width.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width() * 0.7);
    g.setColorAt(0, colour_.lighter(170));
    g.setColorAt(1, colour_);
    p.setBrush(g);
    p.setPen(QPen(QColor(20, 10, 10), 1));
    p.drawEllipse(r);
}

} // namespace kalidon

namespace kalidon {

void HoverLabel::mousePressEvent(QMouseEvent *event)
{
    // Taken here, so the release comes back here and the window does not start a drag.
    event->accept();
}

void HoverLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Kept here: passed on, the organ would take it for a move over its background and put
    // the hover looks straight back at rest.
    event->accept();
    emit hovered();
}

void HoverLabel::enterEvent(QEnterEvent *event)
{
    // Entering reports a hover even before any move, so a pointer that arrives and stays still
    // still counts.
    emit hovered();
    QLabel::enterEvent(event);
}

void HoverLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release inside counts as a click; one outside goes on to QLabel's own handling.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
    else
        QLabel::mouseReleaseEvent(event);
}

} // namespace kalidon
