#include "shell/skin.h"

#include "shell/picture.h"
#include "shell/regular_file.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>

#include <array>

namespace kalidon {

namespace {
// Which stored picture each skin shows: skin 0 is the windows' own design.
constexpr std::array<int, 4> organImage{3, 1, 2, 4};
constexpr std::array<int, 4> boardImage{8, 6, 7, 5};

QImage readUserPicture(const QString &folder, const char *name)
{
    RegularFileRead file =
            ReadRegularFile(QDir(folder).filePath(QString::fromLatin1(name)), maxSkinPictureBytes);
    if (!file.ok())
        return {};
    QBuffer buffer(&file.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A picture far beyond the window's size is not a skin; don't let it eat memory.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > 4096 || size.height() > 4096))
        return {};
    return reader.read();
}

// The pictures shipped with the program: 1-4 for the organ, 5-8 for the board.
QImage StoredPicture(int number, qreal ratio)
{
    static const std::array<const char *, 8> files{
            "organ1", "organ2", "organ0", "organ3", "board3", "board1", "board2", "board0"};
    if (number < 1 || number > 8)
        return {};
    return ShippedImage(
            QStringLiteral(":/kalidon/skins/%1.png").arg(QLatin1String(files[number - 1])), ratio);
}
} // namespace

QImage SkinPictures::organPicture(int skinNumber, qreal ratio)
{
    if (skinNumber < 0 || skinNumber > 3)
        return {};
    return StoredPicture(organImage[static_cast<std::size_t>(skinNumber)], ratio);
}

QImage SkinPictures::boardPicture(int skinNumber, qreal ratio)
{
    if (skinNumber < 0 || skinNumber > 3)
        return {};
    return StoredPicture(boardImage[static_cast<std::size_t>(skinNumber)], ratio);
}

QImage SkinPictures::userOrganPicture(const QString &programFolder)
{
    return readUserPicture(programFolder, "skinu.gif");
}

QImage SkinPictures::userBoardPicture(const QString &programFolder)
{
    return readUserPicture(programFolder, "skind.gif");
}

} // namespace kalidon
