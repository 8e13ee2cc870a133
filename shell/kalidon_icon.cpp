#include "shell/kalidon_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace kalidon {

QImage DrawProgramIcon()
{
    // Sixteen colours, the first one see-through.
    const QList<QRgb> colours{qRgba(0, 0, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255),
            qRgb(128, 128, 128), qRgb(192, 192, 192), qRgb(64, 32, 16), qRgb(128, 64, 32),
            qRgb(176, 104, 48), qRgb(0, 0, 128), qRgb(0, 0, 255), qRgb(128, 128, 255),
            qRgb(192, 192, 255), qRgb(255, 255, 0), qRgb(255, 0, 0), qRgb(0, 128, 0),
            qRgb(64, 64, 64)};
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The organ's case: a wooden box with a darker edge and a lighter lid.
    p.setPen(QColor(colours[5]));
    p.setBrush(QColor(colours[6]));
    p.drawRect(1, 12, 29, 18);
    p.fillRect(2, 13, 28, 3, QColor(colours[7]));
    // Two small lamps on the panel.
    p.fillRect(5, 14, 2, 1, QColor(colours[13]));
    p.fillRect(9, 14, 2, 1, QColor(colours[14]));

    // Seven white keys and five black ones.
    const int keysTop = 18;
    const int keysBottom = 28;
    for (int k = 0; k < 7; ++k) {
        const int left = 3 + 4 * k;
        p.fillRect(left, keysTop, 3, keysBottom - keysTop + 1, QColor(colours[2]));
        p.fillRect(left + 3, keysTop, 1, keysBottom - keysTop + 1, QColor(colours[3]));
    }
    for (int k : {0, 1, 3, 4, 5}) {
        const int left = 3 + 4 * k + 2;
        p.fillRect(left, keysTop, 3, 6, QColor(colours[1]));
    }

    // A note above the organ: head, stem and flag.
    const QColor head(colours[9]);
    p.fillRect(18, 5, 3, 1, head);
    p.fillRect(17, 6, 5, 2, head);
    p.fillRect(18, 8, 3, 1, head);
    p.fillRect(21, 0, 1, 7, QColor(colours[8]));
    p.fillRect(22, 1, 2, 1, QColor(colours[8]));
    p.fillRect(24, 2, 1, 2, QColor(colours[8]));
    p.end();
    return picture.convertToFormat(QImage::Format_Indexed8, colours, Qt::ThresholdDither);
}

} // namespace kalidon
