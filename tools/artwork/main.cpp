// kalidon-artwork: draws the skin pictures and the small icons.
//
//   kalidon-artwork RESOURCES_DIR
//
// Writes into RESOURCES_DIR/skins the four organ pictures (organ0.png is the organ
// window's design), the four notes-board pictures (board0.png is the board's design)
// and the selector strip, into RESOURCES_DIR/icons the lock, unlock and clear icons, and
// into RESOURCES_DIR/mixer the mixer window, its strips, pointers and the organ's icons.
// RESOURCES_DIR/anixw.gif is the mixer's animation (36 x 40, eight frames).
// RESOURCES_DIR/icons/hicolor holds the program's icon for the desktop, 16 to 256 px and SVG.
// The committed pictures live in resources/; to redraw them after changing this program
// run
//
//   cmake --build build --target kalidon-skins
//
// Every window picture and icon is drawn twice: at 1x, and at 2x for screens of twice the
// density (Qt's "@2x" name beside the 1x file); the 2x pictures keep the 1x outline, each of
// its pixels two by two. The mouse pointers and the animation stay at 1x.
// Organ pictures are 719 x 249 RGB with the window outline stamped in pure yellow
// (255,255,0), board pictures 283 x 142 RGB; only board0 holds the board's key colour,
// pure red, and only as its outline. The program refuses to write a picture whose key
// pixels are off. The Hebrew name needs a Hebrew font (the culmus package gives the
// intended one).
#include "animation.h"
#include "app_icon.h"
#include "board.h"
#include "cabinet.h"
#include "icons.h"
#include "mixer.h"
#include "outline.h"
#include "skins.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

using namespace kalidon::artwork;

namespace {

constexpr QRgb yellow = 0xffffff00;
constexpr QRgb red = 0xffff0000;

struct Key
{
    QRgb colour;
    // What a body pixel becomes if the painting happens to land on the key colour.
    QRgb near;
};

constexpr Key organKey{yellow, 0xfffffe00};
constexpr Key boardKey{red, 0xfffe0000};

// Body first, then the holes on top without blending, so the key colour is exactly the
// outline and nothing else. Boards other than the design fill their holes with hole. A
// picture at scale 2 takes the outline of the window's own pixels: each hole is two by two.
template <typename Shape>
QImage Compose(const Shape &shape, const QImage &body, Key key, QRgb hole)
{
    const int scale = static_cast<int>(body.devicePixelRatio());
    QImage picture(body.size(), QImage::Format_RGB32);
    for (int y = 0; y < body.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(body.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < body.width(); ++x) {
            const QRgb c = from[x] | 0xff000000;
            to[x] = shape.isHole(x / scale, y / scale) ? hole : (c == key.colour ? key.near : c);
        }
    }
    return picture;
}

int CountKey(const QImage &picture, QRgb key)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            count += (line[x] & 0x00ffffff) == (key & 0x00ffffff) ? 1 : 0;
    }
    return count;
}

bool Save(const QImage &picture, const QDir &dir, const QString &name, QImage::Format format)
{
    const QString path = dir.filePath(name);
    if (!picture.convertToFormat(format).save(path, "PNG")) {
        std::fprintf(stderr, "kalidon-artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool CheckKey(const QImage &picture, const QString &name, QRgb key, int wanted)
{
    const int found = CountKey(picture, key);
    if (found == wanted)
        return true;
    std::fprintf(stderr, "kalidon-artwork: %s has %d key pixels, wanted %d\n", qPrintable(name),
            found, wanted);
    return false;
}

// Qt's name for a picture drawn at scale: "organ0@2x.png" beside "organ0.png".
QString AtScale(const QString &name, int scale)
{
    if (scale == 1)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.left(dot) + QStringLiteral("@%1x").arg(scale) + name.mid(dot);
}

bool MakeDir(const QDir &dir)
{
    if (dir.exists() || QDir().mkpath(dir.path()))
        return true;
    std::fprintf(stderr, "kalidon-artwork: cannot create %s\n", qPrintable(dir.path()));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kalidon-artwork RESOURCES_DIR\n");
        return 2;
    }
    const QDir skinDir(QDir(args.at(1)).filePath(QStringLiteral("skins")));
    const QDir iconDir(QDir(args.at(1)).filePath(QStringLiteral("icons")));
    if (!MakeDir(skinDir) || !MakeDir(iconDir))
        return 1;

    const Outline outline;
    const BoardOutline board;
    const int boardHoles = board.holeCount();
    for (const int scale : {1, 2}) {
        bool design = true;
        for (const Skin &skin : Skins()) {
            const QImage organ =
                    Compose(outline, PaintCabinet(outline, skin, scale), organKey, yellow);
            // Only the design board may cut holes; the others show inside its outline.
            const QImage notes = Compose(
                    board, PaintBoard(board, skin, scale), boardKey, design ? red : skin.rim.rgb());
            const QString organFile = AtScale(skin.organFile, scale);
            const QString boardFile = AtScale(skin.boardFile, scale);
            const int pixels = scale * scale;
            if (!CheckKey(organ, organFile, yellow, Outline::keyPixels * pixels)
                    || !CheckKey(notes, boardFile, red, design ? boardHoles * pixels : 0)
                    || !Save(organ, skinDir, organFile, QImage::Format_RGB888)
                    || !Save(notes, skinDir, boardFile, QImage::Format_RGB888))
                return 1;
            design = false;
        }
    }
    std::printf("organ outline: %d key pixels, sweep %.4f x %.0f; board outline: %d key pixels\n",
            Outline::keyPixels, outline.sweepWidth(), Outline::sweepDepth, boardHoles);

    const auto argb = QImage::Format_ARGB32;
    for (const int scale : {1, 2}) {
        if (!Save(PaintStrip(Skins(), scale), skinDir, AtScale(QStringLiteral("strip.png"), scale),
                    argb)
                || !Save(
                        PaintLock(scale), iconDir, AtScale(QStringLiteral("lock.png"), scale), argb)
                || !Save(PaintUnlock(scale), iconDir, AtScale(QStringLiteral("unlock.png"), scale),
                        argb)
                || !Save(PaintClear(scale), iconDir, AtScale(QStringLiteral("clear.png"), scale),
                        argb))
            return 1;
    }

    const QDir mixerDir(QDir(args.at(1)).filePath(QStringLiteral("mixer")));
    if (!MakeDir(mixerDir))
        return 1;
    for (const MixerPicture &picture : MixerPictures()) {
        if (!Save(picture.image, mixerDir, picture.name, picture.format))
            return 1;
    }
    QFile gif(QDir(args.at(1)).filePath(QStringLiteral("anixw.gif")));
    const QByteArray animation = WriteGif(AnimationSize(), AnimationColours(), PaintAnimation());
    if (!gif.open(QIODevice::WriteOnly) || gif.write(animation) != animation.size()) {
        std::fprintf(stderr, "kalidon-artwork: cannot write %s\n", qPrintable(gif.fileName()));
        return 1;
    }
    std::printf("%s\n", qPrintable(gif.fileName()));

    const QDir hicolor(iconDir.filePath(QStringLiteral("hicolor")));
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QDir apps(hicolor.filePath(QStringLiteral("%1x%1/apps").arg(size)));
        if (!MakeDir(apps) || !Save(PaintAppIcon(size), apps, QStringLiteral("kalidon.png"), argb))
            return 1;
    }
    const QDir scalable(hicolor.filePath(QStringLiteral("scalable/apps")));
    QFile svg(scalable.filePath(QStringLiteral("kalidon.svg")));
    const QByteArray svgText = AppIconSvg();
    if (!MakeDir(scalable) || !svg.open(QIODevice::WriteOnly)
            || svg.write(svgText) != svgText.size()) {
        std::fprintf(stderr, "kalidon-artwork: cannot write %s\n", qPrintable(svg.fileName()));
        return 1;
    }
    std::printf("%s\n", qPrintable(svg.fileName()));
    return 0;
}
