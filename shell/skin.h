#pragma once

#include <QImage>
#include <QString>

namespace kalidon {

inline constexpr int skinCount = 5; // four built in, one from the user's own pictures
inline constexpr int userSkin = 4;
// A skin picture is a few hundred kilobytes at most; a bigger file is no skin.
inline constexpr qint64 maxSkinPictureBytes = 4 << 20;

// The skins' pictures: an organ picture and a notes-board picture per skin.
class SkinPictures
{
public:
    // The pictures of a built-in skin 0..3 drawn for a screen of ratio (the 2x drawing above
    // 1, see ShippedImage); null for any other number.
    static QImage organPicture(int skinNumber, qreal ratio = 1);
    static QImage boardPicture(int skinNumber, qreal ratio = 1);

    // The user's own skin, read from the program folder; null when missing, unreadable, no
    // regular file (a pipe would block the window) or larger than maxSkinPictureBytes.
    static QImage userOrganPicture(const QString &programFolder);
    static QImage userBoardPicture(const QString &programFolder);
};

} // namespace kalidon
