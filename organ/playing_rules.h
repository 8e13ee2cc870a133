#pragma once

#include "organ/key_repeat.h"
#include "organ/organ.h"

#include <QChar>
#include <QTimer>

#include <array>
#include <optional>
#include <set>

namespace kalidon {

class OrganController;

// How the computer keyboard and the pointer play the organ's keys. The window translates its
// events into these plain calls; no widgets here.
class PlayingRules
{
public:
    explicit PlayingRules(OrganController &controller);

    // A stroke as the window gets it: a press (a held key's repeats too) with the character
    // it types, or a release, each with the X server's scan code and time stamp.
    void pressed(int keyCode, QChar character, quint32 scanCode, quint64 timestamp);
    void released(int keyCode, quint32 scanCode, quint64 timestamp);

    // Whether a release waits to be told from a repeat by the press after it; on where the
    // X server still sends a held key as release+press pairs.
    void setPairReleases(bool on) { pairReleases_ = on; }

    // Computer keyboard, in virtual-key codes. A held key's repeats come in as further
    // key-downs; only a repeat of the drum keys strikes again.
    void keyDown(int keyCode);
    // The character of a key-down: '-', '[' and ']' play keys 58..60.
    void typed(QChar character);
    void keyUp(int keyCode);
    // The window lost the keyboard: whatever the keys held never gets its key-up.
    void focusLost();

    // Pointer on key `index` (0..60).
    void pointerDown(int index);
    // The pointer moved over key `index`, or off the keys (-1). False when the move is the
    // background's: off the keys, and not a drag begun on a key.
    bool pointerMove(int index, bool buttonHeld);
    // The button came up over key `index`, or off the keys (-1). False when off the keys.
    bool pointerUp(int index);
    // The button came up over the background: the key last under the pointer stops.
    void backgroundUp();
    // Whatever the pointer sounded stops with the button, wherever it came up.
    void releasePointerKeys();

    // A finger drag ends (recording stopped).
    void liftFinger() { fingerDown_ = 0; }

    // The last key-down code, 0 after a key-up: the auto-repeat filter.
    int lastKeyCode() const { return lastKeyCode_; }

    // 1 while a finger drag plays the keys it slides onto.
    int fingerDown() const { return fingerDown_; }

    std::optional<int> currentKey() const { return currentKey_; }

    bool isArmed(int index) const { return keyArmed_[static_cast<std::size_t>(index)]; }

private:
    void dragOver(int index);
    void moveOver(int index);
    void meterTo(int index);

    OrganController &controller_;
    Organ &organ_;
    int lastKeyCode_ = 0;
    std::array<bool, keyCount + 1> keyArmed_{};
    int fingerDown_ = 0;
    std::optional<int> currentKey_;
    bool keyDragActive_ = false;
    std::set<int> keyboardKeys_; // sounded from the computer keyboard
    std::set<int> pointerKeys_; // sounded with the pointer
    bool pairReleases_ = false;
    ReleasePairing releasePairing_;
    QTimer releaseWait_;
};

} // namespace kalidon
