#include "shell/kalidon_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace kalidon {

QImage KalidonIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const QRectF body(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    shade.setColorAt(0, cabinetRed.lighter(125));
    shade.setColorAt(1, cabinetDark);
    p.setPen(QPen(trimGold, qMax<qreal>(1.0, s / 24)));
    p.setBrush(shade);
    p.drawRoundedRect(body, s * 0.16, s * 0.16);

    // Four white keys with three black ones over them, as on the organ.
    const QRectF keys(s * 0.16, s * 0.36, s * 0.68, s * 0.48);
    const qreal white = keys.width() / 4;
    p.setPen(QPen(QColor(60, 60, 60), qMax<qreal>(0.5, s / 40)));
    p.setBrush(QColor(250, 248, 240));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(keys.left() + i * white, keys.top(), white, keys.height()));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    for (int i = 1; i < 4; ++i)
        p.drawRect(QRectF(keys.left() + i * white - white * 0.3, keys.top(), white * 0.6,
                keys.height() * 0.58));
    // The display window above the keys.
    p.setBrush(QColor(24, 92, 84));
    p.drawRoundedRect(QRectF(s * 0.22, s * 0.14, s * 0.56, s * 0.14), s * 0.04, s * 0.04);
    return image;
}

} // namespace kalidon
