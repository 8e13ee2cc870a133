#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

namespace kalidon {

// The device pixel ratio Kalidon's pictures are chosen for: the densest screen's.
qreal ScreenRatio();

// A picture shipped with the program (":/kalidon/skins/organ0.png"), drawn for a screen of
// ratio: above 1 its "@2x" drawing where there is one (which a 1.5x screen scales down
// better than it would scale the 1x one up), else the 1x picture. The image's device pixel
// ratio says which it is, so it is drawn at its logical size.
QImage ShippedImage(const QString &path, qreal ratio = ScreenRatio());
QPixmap ShippedPixmap(const QString &path, qreal ratio = ScreenRatio());

// A clear canvas of size (logical pixels) for a picture drawn by code, as dense as the screen:
// a painter on it works in logical pixels and draws every detail at the screen's density.
QPixmap ClearPixmap(QSize size, qreal ratio = ScreenRatio());
// The same as an image of format, uninitialised.
QImage DenseImage(QSize size, QImage::Format format, qreal ratio = ScreenRatio());

// What a shaped window paints: picture with its key colour made transparent, so a picture
// scaled smoothly to the screen (a 1x user skin on a 2x screen, a 2x picture on a 1.5x one)
// blends its edge into nothing rather than into the key colour.
QPixmap WindowPicture(const QImage &picture, QRgb keyColour);

} // namespace kalidon
