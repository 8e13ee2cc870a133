// kalidon-artwork: draws the organ's skin pictures.
//
//   kalidon-artwork OUTPUT_DIR
//
// Writes one PNG per skin (organ0.png is the default) into OUTPUT_DIR. The committed
// pictures live in resources/skins/; to redraw them after changing this program run
//
//   cmake --build build --target kalidon-skins
//
// or call the program with that folder. Every picture is 719 x 249 RGB with the window
// outline stamped in pure yellow (255,255,0), the colour the shell cuts away; the program
// refuses to write a picture whose yellow pixel count is off. The Hebrew name needs a
// Hebrew font (the culmus package gives the intended one).
#include "cabinet.h"
#include "outline.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace kalidon::artwork;

namespace {

constexpr QRgb keyColour = 0xffffff00;
// What a body pixel becomes if the painting happens to land on the key colour.
constexpr QRgb nearKey = 0xfffffe00;

const Skin skins[] = {
        {QStringLiteral("organ0.png"), QColor(150, 34, 48), QColor(74, 12, 24), QColor(28, 6, 10),
                QColor(40, 14, 18), QColor(58, 18, 26), QColor(16, 66, 62), QColor(6, 30, 32)},
};

// Body first, then the outline on top without blending, so the yellow is exactly the
// outline and nothing else.
QImage Compose(const Outline &outline, const QImage &body)
{
    QImage picture(Outline::width, Outline::height, QImage::Format_RGB32);
    for (int y = 0; y < Outline::height; ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(body.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < Outline::width; ++x) {
            const QRgb c = from[x] | 0xff000000;
            to[x] = outline.isHole(x, y) ? keyColour : (c == keyColour ? nearKey : c);
        }
    }
    return picture;
}

int CountKey(const QImage &picture)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            count += (line[x] & 0x00ffffff) == (keyColour & 0x00ffffff) ? 1 : 0;
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kalidon-artwork OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(args.at(1));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "kalidon-artwork: cannot create %s\n", qPrintable(dir.path()));
        return 1;
    }

    const Outline outline;
    for (const Skin &skin : skins) {
        const QImage picture = Compose(outline, PaintCabinet(outline, skin));
        const int yellow = CountKey(picture);
        if (yellow != Outline::keyPixels) {
            std::fprintf(stderr, "kalidon-artwork: %s has %d key pixels, wanted %d\n",
                    qPrintable(skin.fileName), yellow, Outline::keyPixels);
            return 1;
        }
        const QString path = dir.filePath(skin.fileName);
        if (!picture.convertToFormat(QImage::Format_RGB888).save(path, "PNG")) {
            std::fprintf(stderr, "kalidon-artwork: cannot write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s: %d key pixels, sweep %.4f x %.0f\n", qPrintable(path), yellow,
                outline.sweepWidth(), Outline::sweepDepth);
    }
    return 0;
}
