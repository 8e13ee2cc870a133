/*
 * Turns the window's keyboard and pointer events into presses and releases on the Organ, keeping
 * sets of the keys each source sounded so they can be released together. Where the X server sends
 * held keys as release-and-press pairs, a release is parked in releasePairing_ and applied when a
 * following press or the 30 ms timer decides it. Pointer input passes through states: a press
 * starts a key drag, the first held move turns it into a finger drag, and in a finger drag a key
 * plays on its second visit while every other pressed key stops.
 */
#include "organ/playing_rules.h"

#include "organ/organ_controller.h"

namespace kalidon {

PlayingRules::PlayingRules(OrganController &controller)
    : controller_(controller),
      organ_(controller.organ())
{
    // The repeat's press follows its release at once; a release alone for this long was real.
    releaseWait_.setSingleShot(true);
    releaseWait_.setInterval(30);
    QObject::connect(&releaseWait_, &QTimer::timeout, [this] {
        // expire() hands back the release still parked, if any, and it is applied as a key-up.
        if (const auto release = releasePairing_.expire())
            keyUp(release->keyCode);
    });
}

void PlayingRules::pressed(int keyCode, QChar character, quint32 scanCode, quint64 timestamp)
{
    // A press while a release is parked may return that release, which is applied before this
    // key-down.
    if (pairReleases_ && releasePairing_.holding()) {
        releaseWait_.stop();
        const auto press = releasePairing_.press(scanCode, timestamp);
        if (press.releaseFirst)
            keyUp(press.releaseFirst->keyCode);
    }
    // Auto-repeated presses count as key-downs; the filter in keyDown sorts them.
    keyDown(keyCode);
    if (!character.isNull())
        typed(character);
}

void PlayingRules::released(int keyCode, quint32 scanCode, quint64 timestamp)
{
    if (!pairReleases_) {
        keyUp(keyCode);
        return;
    }
    if (const auto earlier = releasePairing_.release({scanCode, timestamp, keyCode}))
        keyUp(earlier->keyCode);
    releaseWait_.start();
}

void PlayingRules::keyDown(int keyCode)
{
    // Repeats of the last code are dropped, except codes strictly between F1 and F12, which strike
    // their drum again.
    const bool repeatingDrum = keyCode > vk::F1 && keyCode < vk::F12;
    if (keyCode == lastKeyCode_ && lastKeyCode_ != 0 && !repeatingDrum)
        return;
    lastKeyCode_ = keyCode;
    // Any new key stops the tune and ends a finger drag.
    controller_.stopTuneForKey();
    currentKey_.reset();
    fingerDown_ = 0;

    if (keyCode >= vk::F1 && keyCode <= vk::F12) {
        // F1 to F12 strike and at once release drums 0 to 11.
        const int button = keyCode - vk::F1;
        controller_.strikeDrum(button);
        controller_.releaseDrum(button);
    } else if (keyCode == vk::Space) {
        emit controller_.spacePressed();
    }
    const int index = organ_.NoteFromKey(keyCode);
    organ_.pressKey(index);
    // NoteFromKey gives a negative index for a code that plays no key; only real keys enter
    // keyboardKeys_.
    if (index >= 0)
        keyboardKeys_.insert(index);
}

void PlayingRules::typed(QChar character)
{
    const int index = OrganKeyOfTyped(character.unicode());
    if (index < 0)
        return;
    organ_.pressKey(index);
    keyboardKeys_.insert(index);
    // Only a light other than Rest is set.
    if (LightOfKey(index) != KeyLight::Rest)
        organ_.setLight(index, LightOfKey(index));
}

void PlayingRules::keyUp(int keyCode)
{
    // Clearing lastKeyCode_ lets the next press of the same key past the repeat filter.
    lastKeyCode_ = 0;
    const int index = organ_.NoteFromKey(keyCode);
    organ_.releaseKey(index);
    keyboardKeys_.erase(index);
    organ_.restoreLights();
    // The keys typed as characters come up with any key-up, and stop sounding with it.
    for (const int typedKey : typedOrganKeys) {
        organ_.releaseKey(typedKey);
        keyboardKeys_.erase(typedKey);
    }
}

void PlayingRules::focusLost()
{
    releaseWait_.stop();
    // Any parked release is dropped; every keyboard key is released below anyway.
    releasePairing_.expire();
    for (const int index : keyboardKeys_)
        organ_.releaseKey(index);
    keyboardKeys_.clear();
    lastKeyCode_ = 0;
    organ_.restoreLights();
}

void PlayingRules::meterTo(int index)
{
    // 12.5 twips per key: key 60 gives 750 twips, the full width of MeterBar's gradient, so only
    // the top keys reach red.
    organ_.setMeterTwips(index * 12.5);
}

void PlayingRules::pointerDown(int index)
{
    controller_.forgetTune();
    organ_.returnToSavedChannel();
    organ_.pressKey(index);
    pointerKeys_.insert(index);
    meterTo(index);
    // Marks a key drag, which lasts until the first held move or the button's release.
    keyDragActive_ = true;
}

void PlayingRules::dragOver(int index)
{
    currentKey_ = index;
    fingerDown_ = 1;
    // Cleared so only the first held move turns the drag into a finger drag.
    keyDragActive_ = false;
}

void PlayingRules::moveOver(int index)
{
    currentKey_ = index;
    if (fingerDown_ != 1)
        return;
    // The first visit of a key in a finger drag only arms it.
    if (!keyArmed_[static_cast<std::size_t>(index)]) {
        keyArmed_[static_cast<std::size_t>(index)] = true;
        return;
    }
    organ_.returnToSavedChannel();
    meterTo(index);
    organ_.pressKey(index);
    pointerKeys_.insert(index);
    // Sliding on: the key left behind stops, as under a finger.
    for (int i = 0; i < keyCount; ++i) {
        if (i != index && organ_.isPressed(i)) {
            organ_.releaseKey(i);
            pointerKeys_.erase(i);
            keyboardKeys_.erase(i);
        }
    }
}

bool PlayingRules::pointerMove(int index, bool buttonHeld)
{
    // While a drag begun on a key goes on, every held move is the organ's, even off the keys.
    if (keyDragActive_ && buttonHeld) {
        if (index >= 0)
            dragOver(index);
        return true;
    }
    if (index < 0)
        return false;
    moveOver(index);
    return true;
}

bool PlayingRules::pointerUp(int index)
{
    keyDragActive_ = false;
    if (index < 0)
        return false;
    currentKey_ = index;
    organ_.releaseKey(index);
    pointerKeys_.erase(index);
    fingerDown_ = 0;
    return true;
}

void PlayingRules::backgroundUp()
{
    const int index = currentKey_.value_or(0);
    organ_.releaseKey(index);
    keyboardKeys_.erase(index);
    fingerDown_ = 0;
}

void PlayingRules::releasePointerKeys()
{
    // Releases every key the pointer sounded, whichever key it ended over.
    for (const int index : pointerKeys_)
        organ_.releaseKey(index);
    pointerKeys_.clear();
}

} // namespace kalidon
