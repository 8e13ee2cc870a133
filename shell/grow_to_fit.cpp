#include "shell/grow_to_fit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace kalidon {

namespace {

// Room a button's frame takes beside its text.
constexpr int buttonFrameWidth = 8;
constexpr int buttonFrameHeight = 4;

bool placedByHand(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    return parent && !(parent->layout() && parent->layout()->indexOf(w) >= 0);
}

// A control put beyond its window's edge on purpose (reached with Tab only) is not read.
bool inSight(const QWidget *w)
{
    return w->parentWidget()->rect().intersects(w->geometry());
}

// By how much the widget must grow for its text to fit; 1 when it fits.
double neededGrowth(const QWidget *w)
{
    const QFontMetrics metrics(w->font());
    if (auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty()) {
        const QRect room = label->contentsRect();
        if (room.width() <= 0 || room.height() <= 0)
            return 1;
        if (label->wordWrap()) {
            // Wider lines take fewer of them: growing both ways by the square root of the
            // shortfall is close, and the next round mends the rest.
            const int height = label->heightForWidth(room.width());
            return height > room.height() ? std::sqrt(double(height) / room.height()) : 1;
        }
        return std::max(double(metrics.horizontalAdvance(label->text())) / room.width(),
                double(metrics.height()) / (room.height() + 2));
    }
    if (auto *button = qobject_cast<const QAbstractButton *>(w);
            button && !button->text().isEmpty() && button->width() > 0 && button->height() > 0) {
        QString text = button->text();
        text.remove(QLatin1Char('&'));
        return std::max(
                double(metrics.horizontalAdvance(text) + buttonFrameWidth) / button->width(),
                double(metrics.height() + buttonFrameHeight) / button->height());
    }
    return 1;
}

QRect grown(const QRect &r, double by)
{
    const int left = qRound(r.left() * by), top = qRound(r.top() * by);
    return QRect(left, top, qRound((r.left() + r.width()) * by) - left,
            qRound((r.top() + r.height()) * by) - top);
}

void grow(QWidget &window, double by)
{
    for (QWidget *w : window.findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pixelSize() > 0) {
            QFont f = w->font();
            f.setPixelSize(qRound(f.pixelSize() * by));
            w->setFont(f);
        }
        if (auto *label = qobject_cast<QLabel *>(w); label && !label->pixmap().isNull())
            label->setScaledContents(true);
        if (placedByHand(w))
            w->setGeometry(grown(w->geometry(), by));
    }
    const QSize size(qRound(window.width() * by), qRound(window.height() * by));
    if (window.minimumSize() == window.maximumSize())
        window.setFixedSize(size);
    else
        window.resize(size);
}

} // namespace

void GrowToFitText(QWidget &window)
{
    // A few rounds: a wrapped text's need is only estimated, and rounding can fall short.
    for (int round = 0; round < 4; ++round) {
        double need = 1;
        for (const QWidget *w : window.findChildren<QWidget *>())
            if (!w->isWindow() && w->isVisibleTo(&window) && inSight(w))
                need = std::max(need, neededGrowth(w));
        if (need <= 1.0)
            return;
        // In whole steps of 5 %, so that a near miss does not take many rounds.
        grow(window, std::ceil(need * 20) / 20);
    }
}

} // namespace kalidon
