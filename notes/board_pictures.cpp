/*
 * Supplies the board's design picture from the resources, or a painted board of the same size when
 * the resource cannot be loaded; the pixmap form passes either one through WindowPicture with the
 * key colour.
 */
#include "notes/board_pictures.h"

#include "shell/picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kalidon {

namespace {

// Rounded corners cut out in the key colour, so the stand-in is shaped like the real one.
QImage PaintedBoard()
{
    QImage image(boardPictureSize, QImage::Format_RGB32);
    // Filling with the key colour first leaves that colour in the corners the rounded outline does
    // not cover.
    image.fill(boardKeyColour);
    QPainter p(&image);
    // Without antialiasing the corner pixels stay exactly the key colour, with no blended edge
    // that would match neither board nor key.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF frame(0, 0, boardPictureSize.width(), boardPictureSize.height());
    QPainterPath outline;
    outline.addRoundedRect(frame, 14, 14);
    QLinearGradient wood(frame.topLeft(), frame.bottomLeft());
    wood.setColorAt(0, QColor(92, 48, 30));
    wood.setColorAt(1, QColor(52, 24, 14));
    p.fillPath(outline, wood);
    QPainterPath inner;
    inner.addRoundedRect(frame.adjusted(5, 5, -5, -5), 10, 10);
    p.setPen(QPen(QColor(214, 170, 96), 2));
    p.drawPath(inner);
    return image;
}

} // namespace

QImage BoardDesignPicture()
{
    QImage picture(QStringLiteral(":/kalidon/skins/board0.png"));
    return picture.isNull() ? PaintedBoard() : picture;
}

QPixmap BoardDesignPixmap()
{
    const QImage picture = ShippedImage(QStringLiteral(":/kalidon/skins/board0.png"));
    return WindowPicture(picture.isNull() ? PaintedBoard() : picture, boardKeyColour);
}

QPixmap BoardIcon(const char *name)
{
    return ShippedPixmap(QStringLiteral(":/kalidon/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace kalidon
