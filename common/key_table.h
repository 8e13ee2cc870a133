#pragma once

#include <QtCore/qnamespace.h>

#include <array>
#include <cstdint>

namespace kalidon {

inline constexpr int keyCount = 61;

// How a white key lights while its computer key is held.
enum class KeyLight { Rest, Blue, Cyan };

// Windows virtual-key codes; the organ's key map is written in them.
namespace vk {
inline constexpr int Space = 32;
inline constexpr int F1 = 112;
inline constexpr int F12 = 123;
inline constexpr int Semicolon = 186;
inline constexpr int Equals = 187;
inline constexpr int Comma = 188;
inline constexpr int Minus = 189;
inline constexpr int Period = 190;
inline constexpr int Slash = 191;
inline constexpr int BracketLeft = 219;
inline constexpr int BracketRight = 221;
inline constexpr int Quote = 222;
} // namespace vk

// Index mod 12 is 0 on a C; the black keys are C#, D#, F#, G# and A#.
constexpr bool IsBlackKeyIndex(int index)
{
    const int n = index % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

// How a computer key reaches its organ key: by its key code, or by the character it types
// (the "-", "[" and "]" keys, so they follow whatever the active layout types).
enum class Reach { None, KeyCode, Typed };

struct KeyRow
{
    std::uint32_t scanCode; // XKB keycode (evdev code + 8): the same on every layout
    int keyCode; // Windows virtual-key code, what the organ plays by
    char16_t typed; // on a US layout; 0 for none
    // Qt's key, plain and shifted, where the platform gives no scan code; 0 where that
    // fallback has never known the key.
    int qtKey;
    int qtShiftedKey;
    int organKey; // -1: plays none
    Reach reach;
    char16_t caption; // printed on the organ key
    KeyLight light;
};

// Every computer key the organ knows, in the order of the keyboard's rows. Organ keys 0..23
// are played with the mouse only.
inline constexpr auto keyTable = std::to_array<KeyRow>({
        // clang-format off
        // scan key code          typed  Qt key                shifted             organ reach           caption light
        {10,    '1',              u'1',  Qt::Key_1,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {11,    '2',              u'2',  Qt::Key_2,            0,                  42,   Reach::KeyCode, u'2',   KeyLight::Rest},
        {12,    '3',              u'3',  Qt::Key_3,            0,                  44,   Reach::KeyCode, u'3',   KeyLight::Rest},
        {13,    '4',              u'4',  Qt::Key_4,            0,                  46,   Reach::KeyCode, u'4',   KeyLight::Rest},
        {14,    '5',              u'5',  Qt::Key_5,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {15,    '6',              u'6',  Qt::Key_6,            0,                  49,   Reach::KeyCode, u'6',   KeyLight::Rest},
        {16,    '7',              u'7',  Qt::Key_7,            0,                  51,   Reach::KeyCode, u'7',   KeyLight::Rest},
        {17,    '8',              u'8',  Qt::Key_8,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {18,    '9',              u'9',  Qt::Key_9,            0,                  54,   Reach::KeyCode, u'9',   KeyLight::Rest},
        {19,    '0',              u'0',  Qt::Key_0,            0,                  56,   Reach::KeyCode, u'0',   KeyLight::Rest},
        {20,    vk::Minus,        u'-',  Qt::Key_Minus,        Qt::Key_Underscore, 58,   Reach::Typed,   u'.',   KeyLight::Rest},
        {21,    vk::Equals,       u'=',  0,                    0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {24,    'Q',              u'q',  Qt::Key_Q,            0,                  41,   Reach::KeyCode, u'Q',   KeyLight::Blue},
        {25,    'W',              u'w',  Qt::Key_W,            0,                  43,   Reach::KeyCode, u'W',   KeyLight::Cyan},
        {26,    'E',              u'e',  Qt::Key_E,            0,                  45,   Reach::KeyCode, u'E',   KeyLight::Cyan},
        {27,    'R',              u'r',  Qt::Key_R,            0,                  47,   Reach::KeyCode, u'R',   KeyLight::Cyan},
        {28,    'T',              u't',  Qt::Key_T,            0,                  48,   Reach::KeyCode, u'T',   KeyLight::Cyan},
        {29,    'Y',              u'y',  Qt::Key_Y,            0,                  50,   Reach::KeyCode, u'Y',   KeyLight::Cyan},
        {30,    'U',              u'u',  Qt::Key_U,            0,                  52,   Reach::KeyCode, u'U',   KeyLight::Cyan},
        {31,    'I',              u'i',  Qt::Key_I,            0,                  53,   Reach::KeyCode, u'I',   KeyLight::Cyan},
        {32,    'O',              u'o',  Qt::Key_O,            0,                  55,   Reach::KeyCode, u'O',   KeyLight::Cyan},
        {33,    'P',              u'p',  Qt::Key_P,            0,                  57,   Reach::KeyCode, u'P',   KeyLight::Cyan},
        {34,    vk::BracketLeft,  u'[',  Qt::Key_BracketLeft,  Qt::Key_BraceLeft,  59,   Reach::Typed,   u'[',   KeyLight::Cyan},
        {35,    vk::BracketRight, u']',  Qt::Key_BracketRight, Qt::Key_BraceRight, 60,   Reach::Typed,   u']',   KeyLight::Cyan},
        {38,    'A',              u'a',  Qt::Key_A,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {39,    'S',              u's',  Qt::Key_S,            0,                  25,   Reach::KeyCode, u'S',   KeyLight::Rest},
        {40,    'D',              u'd',  Qt::Key_D,            0,                  27,   Reach::KeyCode, u'D',   KeyLight::Rest},
        {41,    'F',              u'f',  Qt::Key_F,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {42,    'G',              u'g',  Qt::Key_G,            0,                  30,   Reach::KeyCode, u'G',   KeyLight::Rest},
        {43,    'H',              u'h',  Qt::Key_H,            0,                  32,   Reach::KeyCode, u'H',   KeyLight::Rest},
        {44,    'J',              u'j',  Qt::Key_J,            0,                  34,   Reach::KeyCode, u'J',   KeyLight::Rest},
        {45,    'K',              u'k',  Qt::Key_K,            0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {46,    'L',              u'l',  Qt::Key_L,            0,                  37,   Reach::KeyCode, u';',   KeyLight::Rest},
        {47,    vk::Semicolon,    u';',  Qt::Key_Semicolon,    Qt::Key_Colon,      39,   Reach::KeyCode, u'\'',  KeyLight::Rest},
        {48,    vk::Quote,        u'\'', 0,                    0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {52,    'Z',              u'z',  Qt::Key_Z,            0,                  24,   Reach::KeyCode, u'Z',   KeyLight::Blue},
        {53,    'X',              u'x',  Qt::Key_X,            0,                  26,   Reach::KeyCode, u'X',   KeyLight::Cyan},
        {54,    'C',              u'c',  Qt::Key_C,            0,                  28,   Reach::KeyCode, u'C',   KeyLight::Cyan},
        {55,    'V',              u'v',  Qt::Key_V,            0,                  29,   Reach::KeyCode, u'V',   KeyLight::Cyan},
        {56,    'B',              u'b',  Qt::Key_B,            0,                  31,   Reach::KeyCode, u'B',   KeyLight::Cyan},
        {57,    'N',              u'n',  Qt::Key_N,            0,                  33,   Reach::KeyCode, u'N',   KeyLight::Cyan},
        {58,    'M',              u'm',  Qt::Key_M,            0,                  35,   Reach::KeyCode, u'M',   KeyLight::Cyan},
        {59,    vk::Comma,        u',',  Qt::Key_Comma,        Qt::Key_Less,       36,   Reach::KeyCode, u',',   KeyLight::Cyan},
        {60,    vk::Period,       u'.',  Qt::Key_Period,       Qt::Key_Greater,    38,   Reach::KeyCode, u'.',   KeyLight::Cyan},
        {61,    vk::Slash,        u'/',  Qt::Key_Slash,        Qt::Key_Question,   40,   Reach::KeyCode, u'/',   KeyLight::Cyan},
        {65,    vk::Space,        u' ',  Qt::Key_Space,        0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {67,    vk::F1,           0,     Qt::Key_F1,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {68,    vk::F1 + 1,       0,     Qt::Key_F2,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {69,    vk::F1 + 2,       0,     Qt::Key_F3,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {70,    vk::F1 + 3,       0,     Qt::Key_F4,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {71,    vk::F1 + 4,       0,     Qt::Key_F5,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {72,    vk::F1 + 5,       0,     Qt::Key_F6,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {73,    vk::F1 + 6,       0,     Qt::Key_F7,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {74,    vk::F1 + 7,       0,     Qt::Key_F8,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {75,    vk::F1 + 8,       0,     Qt::Key_F9,           0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {76,    vk::F1 + 9,       0,     Qt::Key_F10,          0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {95,    vk::F1 + 10,      0,     Qt::Key_F11,          0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        {96,    vk::F12,          0,     Qt::Key_F12,          0,                  -1,   Reach::None,    0,      KeyLight::Rest},
        // clang-format on
});

// Everything below is derived from the table, and checked against it while compiling.

inline constexpr int firstLetteredKey = 24;
inline constexpr int lastLetteredKey = keyCount - 1;

namespace keytable {

inline constexpr int noRow = 0xFF;

// Scan codes, key codes and Latin-1 Qt keys all stay below this.
inline constexpr int codeRange = 256;

// Qt names a key by its Latin-1 character or within the 0x01000000 block (F1..F12); both
// fold into one small array.
constexpr int QtKeySlot(int qtKey)
{
    if (qtKey >= 0 && qtKey < codeRange)
        return qtKey;
    if (qtKey >= Qt::Key_Escape && qtKey < Qt::Key_Escape + codeRange)
        return codeRange + (qtKey - Qt::Key_Escape);
    return -1;
}

inline constexpr auto rowByScanCode = [] {
    std::array<std::uint8_t, codeRange> rows{};
    rows.fill(noRow);
    for (std::size_t r = 0; r < keyTable.size(); ++r) {
        if (keyTable[r].scanCode < codeRange)
            rows[keyTable[r].scanCode] = static_cast<std::uint8_t>(r);
    }
    return rows;
}();

inline constexpr auto organKeyByKeyCode = [] {
    std::array<std::int8_t, codeRange> keys{};
    keys.fill(-1);
    for (const KeyRow &row : keyTable) {
        if (row.reach == Reach::KeyCode && row.keyCode >= 0 && row.keyCode < codeRange)
            keys[static_cast<std::size_t>(row.keyCode)] = static_cast<std::int8_t>(row.organKey);
    }
    return keys;
}();

inline constexpr auto keyCodeByQtKey = [] {
    std::array<std::uint8_t, 2 * codeRange> codes{};
    for (const KeyRow &row : keyTable) {
        for (const int qtKey : {row.qtKey, row.qtShiftedKey}) {
            if (qtKey != 0 && QtKeySlot(qtKey) >= 0)
                codes[static_cast<std::size_t>(QtKeySlot(qtKey))] =
                        static_cast<std::uint8_t>(row.keyCode);
        }
    }
    return codes;
}();

inline constexpr auto rowByOrganKey = [] {
    std::array<std::uint8_t, keyCount> rows{};
    rows.fill(noRow);
    for (std::size_t r = 0; r < keyTable.size(); ++r) {
        const int key = keyTable[r].organKey;
        if (key >= 0 && key < keyCount)
            rows[static_cast<std::size_t>(key)] = static_cast<std::uint8_t>(r);
    }
    return rows;
}();

template <Reach reach>
constexpr int CountReached()
{
    int n = 0;
    for (const KeyRow &row : keyTable)
        n += row.reach == reach ? 1 : 0;
    return n;
}

} // namespace keytable

// The row of a physical key, or null for a key the organ does not know.
constexpr const KeyRow *KeyRowOfScanCode(std::uint32_t scanCode)
{
    if (scanCode >= keytable::codeRange)
        return nullptr;
    const int r = keytable::rowByScanCode[scanCode];
    return r == keytable::noRow ? nullptr : &keyTable[static_cast<std::size_t>(r)];
}

// The organ key a key code plays, or -1; "-", "[" and "]" play only through their characters.
constexpr int OrganKeyOfKeyCode(int keyCode)
{
    if (keyCode < 0 || keyCode >= keytable::codeRange)
        return -1;
    return keytable::organKeyByKeyCode[static_cast<std::size_t>(keyCode)];
}

// The key code of Qt's key, or 0.
constexpr int KeyCodeOfQtKey(int qtKey)
{
    const int slot = keytable::QtKeySlot(qtKey);
    return slot < 0 ? 0 : keytable::keyCodeByQtKey[static_cast<std::size_t>(slot)];
}

// The organ key a typed character plays, or -1.
constexpr int OrganKeyOfTyped(char16_t character)
{
    for (const KeyRow &row : keyTable) {
        if (row.reach == Reach::Typed && row.typed == character)
            return row.organKey;
    }
    return -1;
}

// The organ keys played by typed characters, in index order.
inline constexpr auto typedOrganKeys = [] {
    std::array<int, keytable::CountReached<Reach::Typed>()> keys{};
    std::size_t n = 0;
    for (int key = 0; key < keyCount; ++key) {
        const int r = keytable::rowByOrganKey[static_cast<std::size_t>(key)];
        if (r != keytable::noRow && keyTable[static_cast<std::size_t>(r)].reach == Reach::Typed)
            keys[n++] = key;
    }
    return keys;
}();

// The letter printed on an organ key, 0 for keys 0..23.
constexpr char16_t CaptionOfKey(int index)
{
    if (index < 0 || index >= keyCount)
        return 0;
    const int r = keytable::rowByOrganKey[static_cast<std::size_t>(index)];
    return r == keytable::noRow ? 0 : keyTable[static_cast<std::size_t>(r)].caption;
}

// How an organ key lights while its computer key is held.
constexpr KeyLight LightOfKey(int index)
{
    if (index < 0 || index >= keyCount)
        return KeyLight::Rest;
    const int r = keytable::rowByOrganKey[static_cast<std::size_t>(index)];
    return r == keytable::noRow ? KeyLight::Rest : keyTable[static_cast<std::size_t>(r)].light;
}

// The organ keys that the computer keyboard reaches, as the organ prints them. Notes are
// written in these captions. Three black keys carry a caption other than the key that
// plays them (";" is played with L, "'" with ";", "." with "-"); the chart points that out.
struct KeyLetter
{
    int index;
    char16_t caption;
    char16_t computerKey;
};

inline constexpr auto keyLetters = [] {
    std::array<KeyLetter, lastLetteredKey - firstLetteredKey + 1> letters{};
    for (int index = firstLetteredKey; index <= lastLetteredKey; ++index) {
        const int r = keytable::rowByOrganKey[static_cast<std::size_t>(index)];
        const KeyRow &row = keyTable[static_cast<std::size_t>(r == keytable::noRow ? 0 : r)];
        // The chart names the computer key as printed on it: upper-case.
        const bool letter = row.typed >= u'a' && row.typed <= u'z';
        const auto key = static_cast<char16_t>(letter ? row.typed - u'a' + u'A' : row.typed);
        letters[static_cast<std::size_t>(index - firstLetteredKey)] = {index, row.caption, key};
    }
    return letters;
}();

// What an edit of the table could get wrong, caught while compiling.
namespace keytable {

// Whether no two rows hold the same value in a column, values meaning "none" aside.
template <typename T>
consteval bool NoTwoRowsShare(T KeyRow::*column, T none)
{
    for (std::size_t a = 0; a < keyTable.size(); ++a) {
        for (std::size_t b = a + 1; b < keyTable.size(); ++b) {
            if (keyTable[a].*column != none && keyTable[a].*column == keyTable[b].*column)
                return false;
        }
    }
    return true;
}

// A Qt key, plain or shifted, names one key only.
consteval bool QtKeysUnique()
{
    for (std::size_t a = 0; a < keyTable.size(); ++a) {
        for (std::size_t b = 0; b < keyTable.size(); ++b) {
            for (const int qtKey : {keyTable[b].qtKey, keyTable[b].qtShiftedKey}) {
                if (qtKey != 0 && a != b
                        && (keyTable[a].qtKey == qtKey || keyTable[a].qtShiftedKey == qtKey))
                    return false;
            }
        }
    }
    return true;
}

consteval bool CodesFitTheLookups()
{
    for (const KeyRow &row : keyTable) {
        if (row.scanCode == 0 || row.scanCode >= codeRange || row.keyCode <= 0
                || row.keyCode >= codeRange)
            return false;
        if ((row.qtKey != 0 && QtKeySlot(row.qtKey) < 0)
                || (row.qtShiftedKey != 0 && QtKeySlot(row.qtShiftedKey) < 0))
            return false;
    }
    return true;
}

// Keys 24..60 each played by exactly one row; no row names a key outside them.
consteval bool LetteredKeysPlayedOnceEach()
{
    for (const KeyRow &row : keyTable) {
        if ((row.reach == Reach::None) != (row.organKey == -1))
            return false;
        if (row.organKey != -1
                && (row.organKey < firstLetteredKey || row.organKey > lastLetteredKey))
            return false;
    }
    for (int key = firstLetteredKey; key <= lastLetteredKey; ++key) {
        if (rowByOrganKey[static_cast<std::size_t>(key)] == noRow)
            return false;
    }
    return NoTwoRowsShare(&KeyRow::organKey, -1);
}

// A caption on every played key and on no other; a light on every white key a held key
// reaches, never on a black one, nor on a key that plays nothing.
consteval bool CaptionsAndLightsFitTheKeys()
{
    for (const KeyRow &row : keyTable) {
        if ((row.caption != 0) != (row.organKey != -1))
            return false;
        const bool lit = row.light != KeyLight::Rest;
        if (lit != (row.organKey != -1 && !IsBlackKeyIndex(row.organKey)))
            return false;
    }
    return true;
}

consteval bool TypedKeysTypeSomething()
{
    for (const KeyRow &row : keyTable) {
        if (row.reach == Reach::Typed && row.typed == 0)
            return false;
    }
    return true;
}

// Each lookup gives back what its row says.
consteval bool LookupsInvertTheTable()
{
    for (const KeyRow &row : keyTable) {
        if (KeyRowOfScanCode(row.scanCode) != &row)
            return false;
        if (OrganKeyOfKeyCode(row.keyCode) != (row.reach == Reach::KeyCode ? row.organKey : -1))
            return false;
        if ((row.qtKey != 0 && KeyCodeOfQtKey(row.qtKey) != row.keyCode)
                || (row.qtShiftedKey != 0 && KeyCodeOfQtKey(row.qtShiftedKey) != row.keyCode))
            return false;
        if (row.reach == Reach::Typed && OrganKeyOfTyped(row.typed) != row.organKey)
            return false;
        if (row.organKey != -1
                && (CaptionOfKey(row.organKey) != row.caption
                        || LightOfKey(row.organKey) != row.light))
            return false;
    }
    for (int key = 0; key < firstLetteredKey; ++key) {
        if (CaptionOfKey(key) != 0 || LightOfKey(key) != KeyLight::Rest)
            return false;
    }
    // The chart names the computer key of every lettered key.
    for (const KeyLetter &letter : keyLetters) {
        if (letter.computerKey == 0)
            return false;
    }
    return true;
}

static_assert(keyTable.size() < noRow, "the lookups number rows in a byte");
static_assert(NoTwoRowsShare(&KeyRow::scanCode, 0u), "two rows give the same physical key");
static_assert(NoTwoRowsShare(&KeyRow::keyCode, 0), "two rows give the same key code");
static_assert(QtKeysUnique(), "two rows give the same Qt key");
static_assert(CodesFitTheLookups(), "a code lies outside what the lookups hold");
static_assert(LetteredKeysPlayedOnceEach(), "an organ key is played twice, never, or is not one");
static_assert(CaptionsAndLightsFitTheKeys(), "a caption or a light does not fit its key");
static_assert(TypedKeysTypeSomething(), "a key played by its character types none");
static_assert(CountReached<Reach::KeyCode>() == 34 && CountReached<Reach::Typed>() == 3,
        "the key map holds 34 key codes and 3 typed characters");
static_assert(LookupsInvertTheTable(), "a lookup disagrees with the table");

} // namespace keytable

static_assert(
        !IsBlackKeyIndex(24) && IsBlackKeyIndex(37) && IsBlackKeyIndex(58) && !IsBlackKeyIndex(60));

} // namespace kalidon
