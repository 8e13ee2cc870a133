#pragma once

#include <array>

namespace kalidon {

// The organ keys that the computer keyboard reaches, as the organ prints them. Notes are
// written in these captions. Three black keys carry a caption other than the key that
// plays them (";" is played with L, "'" with ";", "." with "-"); the chart points that out.
struct KeyLetter
{
    int index;
    char16_t caption;
    char16_t computerKey;
};

inline constexpr int firstLetteredKey = 24;
inline constexpr int lastLetteredKey = 60;

inline constexpr std::array<KeyLetter, lastLetteredKey - firstLetteredKey + 1> keyLetters{{
        {24, u'Z', u'Z'},
        {25, u'S', u'S'},
        {26, u'X', u'X'},
        {27, u'D', u'D'},
        {28, u'C', u'C'},
        {29, u'V', u'V'},
        {30, u'G', u'G'},
        {31, u'B', u'B'},
        {32, u'H', u'H'},
        {33, u'N', u'N'},
        {34, u'J', u'J'},
        {35, u'M', u'M'},
        {36, u',', u','},
        {37, u';', u'L'},
        {38, u'.', u'.'},
        {39, u'\'', u';'},
        {40, u'/', u'/'},
        {41, u'Q', u'Q'},
        {42, u'2', u'2'},
        {43, u'W', u'W'},
        {44, u'3', u'3'},
        {45, u'E', u'E'},
        {46, u'4', u'4'},
        {47, u'R', u'R'},
        {48, u'T', u'T'},
        {49, u'6', u'6'},
        {50, u'Y', u'Y'},
        {51, u'7', u'7'},
        {52, u'U', u'U'},
        {53, u'I', u'I'},
        {54, u'9', u'9'},
        {55, u'O', u'O'},
        {56, u'0', u'0'},
        {57, u'P', u'P'},
        {58, u'.', u'-'},
        {59, u'[', u'['},
        {60, u']', u']'},
}};

// Index mod 12 is 0 on a C; the black keys are C#, D#, F#, G# and A#.
constexpr bool IsBlackKeyIndex(int index)
{
    const int n = index % 12;
    return n == 1 || n == 3 || n == 6 || n == 8 || n == 10;
}

static_assert(
        !IsBlackKeyIndex(24) && IsBlackKeyIndex(37) && IsBlackKeyIndex(58) && !IsBlackKeyIndex(60));

} // namespace kalidon
