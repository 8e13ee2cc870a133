#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace kalidon::artwork {

struct MixerPicture
{
    QString name;
    QImage image;
    QImage::Format format;
};

// Everything the mixer shows, each with the file name it is loaded by:
//   mixer.png         the window, 296 x 136 RGB, outside of its outline pure yellow
//   strip.png         the key strip, 27 x 150, a little keyboard turned on its side
//   bender.png        the bender, 40 x 160, kept low in red so a red XOR line shows on it
//   mixer_open.png    the organ's icon that opens the mixer, 28 x 22 on a clear ground
//   mixer_close.png   the same icon lit while the mixer is open
//   strip_cursor.png  32 x 32 pointer for the key strip, hot spot (29, 15), the arrow's tip
//   bender_cursor.png 32 x 32 pointer for the bender, hot spot (15, 15), its centre bar
QList<MixerPicture> MixerPictures();

} // namespace kalidon::artwork
