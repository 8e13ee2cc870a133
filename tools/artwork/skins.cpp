/*
 * Defines the four metals and the table of four skins, each bundling file names, a finish, cabinet
 * and glass colours, a trim metal and a cast. Skins builds the table once and hands out a
 * reference to it.
 */
#include "skins.h"

namespace kalidon::artwork {

namespace {

// Stops in Metal order: shine, body, shadow, foot, then the semi-transparent edge line.
const Metal gold{QColor(255, 236, 170), QColor(222, 178, 84), QColor(176, 124, 44),
        QColor(236, 198, 112), QColor(120, 70, 20, 160)};
// Brass is paler and greener than the gold leaf of the lacquer cabinet.
const Metal brass{QColor(250, 240, 192), QColor(206, 180, 102), QColor(134, 106, 46),
        QColor(224, 200, 128), QColor(84, 60, 18, 170)};
// Chrome runs from pure white through cool greys, with a near-black blue edge.
const Metal chrome{QColor(255, 255, 255), QColor(198, 206, 218), QColor(100, 108, 122),
        QColor(232, 238, 248), QColor(30, 34, 44, 190)};
// Sugar icing: white on top, running into strawberry.
const Metal icing{QColor(255, 255, 255), QColor(255, 196, 228), QColor(236, 104, 164),
        QColor(255, 222, 240), QColor(120, 30, 80, 170)};

} // namespace

// A function-local static, built on the first call and returned by reference to the same array
// afterwards.
const std::array<Skin, 4> &Skins()
{
    // Fields in Skin order: files, finish, lacquer light and dark, rim, inset, felt, glass light
    // and dark, trim, scale, cast. Only the first entry has a default, invalid cast; the others
    // cast highlights into pale tints of their own light.
    static const std::array<Skin, 4> skins{{
            {QStringLiteral("organ0.png"), QStringLiteral("board0.png"), Finish::Lacquer,
                    QColor(150, 34, 48), QColor(74, 12, 24), QColor(28, 6, 10), QColor(40, 14, 18),
                    QColor(58, 18, 26), QColor(16, 66, 62), QColor(6, 30, 32), gold,
                    QColor(236, 196, 120, 190), QColor()},
            {QStringLiteral("organ1.png"), QStringLiteral("board1.png"), Finish::Wood,
                    QColor(150, 96, 56), QColor(62, 34, 16), QColor(26, 14, 6), QColor(38, 24, 14),
                    QColor(22, 56, 36), QColor(18, 64, 50), QColor(4, 26, 20), brass,
                    QColor(228, 200, 130, 190), QColor(255, 238, 214)},
            {QStringLiteral("organ2.png"), QStringLiteral("board2.png"), Finish::Piano,
                    QColor(24, 24, 28), QColor(2, 2, 3), QColor(0, 0, 0), QColor(14, 14, 17),
                    QColor(28, 28, 32), QColor(14, 46, 54), QColor(2, 16, 20), chrome,
                    QColor(200, 210, 224, 190), QColor(226, 236, 255)},
            {QStringLiteral("organ3.png"), QStringLiteral("board3.png"), Finish::Candy,
                    QColor(128, 206, 255), QColor(36, 118, 222), QColor(18, 56, 136),
                    QColor(30, 40, 112), QColor(92, 58, 168), QColor(16, 60, 72), QColor(4, 22, 30),
                    icing, QColor(255, 255, 255, 210), QColor(236, 246, 255)},
    }};
    return skins;
}

} // namespace kalidon::artwork
