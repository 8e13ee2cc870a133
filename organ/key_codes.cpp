#include "organ/key_codes.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <array>

namespace kalidon {

namespace {

struct PhysicalKey
{
    quint32 xkb;
    int keyCode;
    char character;
};

// evdev codes + 8; the same on every layout, which is the point.
constexpr std::array<PhysicalKey, 58> physicalKeys{{
        {10, '1', '1'},
        {11, '2', '2'},
        {12, '3', '3'},
        {13, '4', '4'},
        {14, '5', '5'},
        {15, '6', '6'},
        {16, '7', '7'},
        {17, '8', '8'},
        {18, '9', '9'},
        {19, '0', '0'},
        {20, 189, '-'},
        {21, 187, '='},
        {24, 'Q', 'q'},
        {25, 'W', 'w'},
        {26, 'E', 'e'},
        {27, 'R', 'r'},
        {28, 'T', 't'},
        {29, 'Y', 'y'},
        {30, 'U', 'u'},
        {31, 'I', 'i'},
        {32, 'O', 'o'},
        {33, 'P', 'p'},
        {34, 219, '['},
        {35, 221, ']'},
        {38, 'A', 'a'},
        {39, 'S', 's'},
        {40, 'D', 'd'},
        {41, 'F', 'f'},
        {42, 'G', 'g'},
        {43, 'H', 'h'},
        {44, 'J', 'j'},
        {45, 'K', 'k'},
        {46, 'L', 'l'},
        {47, 186, ';'},
        {48, 222, '\''},
        {52, 'Z', 'z'},
        {53, 'X', 'x'},
        {54, 'C', 'c'},
        {55, 'V', 'v'},
        {56, 'B', 'b'},
        {57, 'N', 'n'},
        {58, 'M', 'm'},
        {59, 188, ','},
        {60, 190, '.'},
        {61, 191, '/'},
        {65, 32, ' '},
        {67, 112, 0},
        {68, 113, 0},
        {69, 114, 0},
        {70, 115, 0},
        {71, 116, 0},
        {72, 117, 0},
        {73, 118, 0},
        {74, 119, 0},
        {75, 120, 0},
        {76, 121, 0},
        {95, 122, 0},
        {96, 123, 0},
}};

} // namespace

OrganKeyStroke fromScanCode(quint32 xkbKeycode)
{
    for (const PhysicalKey &k : physicalKeys) {
        if (k.xkb == xkbKeycode)
            return {k.keyCode, k.character ? QChar(QLatin1Char(k.character)) : QChar()};
    }
    return {};
}

OrganKeyStroke fromQtKey(int qtKey, const QString &text)
{
    OrganKeyStroke s;
    s.character = text.size() == 1 ? text.front() : QChar();
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        s.keyCode = qtKey; // Qt and the virtual-key codes agree on letters and digits
        return s;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        s.keyCode = 112 + (qtKey - Qt::Key_F1);
        return s;
    }
    switch (qtKey) {
    case Qt::Key_Space:
        s.keyCode = 32;
        break;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        s.keyCode = 188;
        break;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        s.keyCode = 190;
        break;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        s.keyCode = 191;
        break;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        s.keyCode = 186;
        break;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        s.keyCode = 189;
        break;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        s.keyCode = 219;
        break;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        s.keyCode = 221;
        break;
    default:
        break;
    }
    return s;
}

OrganKeyStroke translateKey(const QKeyEvent &event, bool useScanCode)
{
    if (useScanCode && event.nativeScanCode() != 0) {
        const OrganKeyStroke s = fromScanCode(event.nativeScanCode());
        if (s.keyCode != 0)
            return s;
    }
    return fromQtKey(event.key(), event.text());
}

bool platformHasXkbScanCodes()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
}

} // namespace kalidon
