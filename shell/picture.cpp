/*
 * Picks and builds pictures for the screen's density. Shipped pictures prefer a 2x drawing when
 * the ratio is above 1, canvases are sized in device pixels, and window pictures lose their key
 * colour.
 */
#include "shell/picture.h"

#include "shell/region.h"

#include <QFile>
#include <QGuiApplication>

namespace kalidon {

qreal ScreenRatio()
{
    // With no QGuiApplication, pictures are chosen for 1x.
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QImage ShippedImage(const QString &path, qreal ratio)
{
    if (ratio > 1) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        const QString dense = path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
        QImage image(dense);
        if (!image.isNull()) {
            image.setDevicePixelRatio(2);
            return image;
        }
    }
    return QImage(path);
}

QPixmap ShippedPixmap(const QString &path, qreal ratio)
{
    return QPixmap::fromImage(ShippedImage(path, ratio));
}

QPixmap ClearPixmap(QSize size, qreal ratio)
{
    // A 100 x 50 canvas at ratio 1.5 holds 150 x 75 device pixels.
    QPixmap picture((QSizeF(size) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    return picture;
}

QImage DenseImage(QSize size, QImage::Format format, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), format);
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap WindowPicture(const QImage &picture, QRgb keyColour)
{
    if (picture.isNull())
        return {};
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is not compared; a match becomes 0, fully transparent.
            if (IsKeyColour(line[x], keyColour))
                line[x] = 0;
        }
    }
    return QPixmap::fromImage(std::move(image));
}

} // namespace kalidon
