#pragma once

namespace kalidon {

// What the player needs of the organ window. The organ implements it; recording/ never
// sees the organ itself.
class PlaybackTarget
{
public:
    virtual ~PlaybackTarget() = default;

    // currentChannel := channel, set directly before a press.
    virtual void setChannel(int channel) = 0;
    // The organ's own pressKey and releaseKey, so keys show and sound as if played.
    virtual void pressKey(int index) = 0;
    virtual void releaseKey(int index) = 0;
    // allOff: controllers 120 and 123 on every channel.
    virtual void allOff() = 0;
    // The tempo control's value; read before every pause.
    virtual int tempo() const = 0;
    // The repeat box ticked: repeat mode, chosen once when a playback starts.
    virtual bool repeatMode() const = 0;
    // How many passes repeat mode plays, read before every pass.
    virtual int repeatCount() const = 0;
};

} // namespace kalidon
