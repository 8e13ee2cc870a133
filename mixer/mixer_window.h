#pragma once

#include "midi/channel_messages.h"
#include "shell/window_drag.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <functional>

class QListWidget;
class QPushButton;

namespace kalidon {

class BenderStrip;
class FrameAnimation;
class KeyStrip;

// The mixer: 128 instruments to hear at once, a key strip, a bender, mute and close, and its
// animation. Everything it sounds goes to channel 0 of the program's output. Its device list
// lies outside the visible area, yet holds the keyboard focus: arrow keys change the device.
class MixerWindow : public QWidget
{
    Q_OBJECT

public:
    // Playing: the window the user opens. Picture: one drawn only to be pictured (the help),
    // which leaves the MIDI output alone.
    enum class Use { Playing, Picture };

    // volume: the organ's, used as velocity. The window loads as it is built: outline,
    // devices (the chosen one re-opened), background and animation.
    MixerWindow(midi::MidiOutput &out,
            std::function<int()> volume,
            const QString &animationFile,
            QWidget *parent = nullptr,
            Use use = Use::Playing);
    ~MixerWindow() override;

    // What the controls do.
    void onInstrumentChosen(int entry);
    void onMuteClicked();
    void onPlayClicked();
    // Fills the device list again and re-opens the chosen device through it.
    void refreshDevices();

    FrameAnimation &animation() { return *animation_; }

    KeyStrip &keyStrip() { return *keyStrip_; }

    BenderStrip &bender() { return *bender_; }

signals:
    // The close button or Esc; whoever opened the window closes it.
    void closeClicked();
    // The General MIDI program of the instrument just chosen.
    void instrumentChosen(int program);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildControls();
    void onDeviceRowChanged(int row);
    void stopPreview();

    midi::ChannelMessages cmd_;
    std::function<int()> volume_;
    QPixmap background_;
    QListWidget *instruments_ = nullptr;
    QListWidget *devices_ = nullptr;
    KeyStrip *keyStrip_ = nullptr;
    BenderStrip *bender_ = nullptr;
    FrameAnimation *animation_ = nullptr;
    bool fillingDevices_ = false;
    bool previewSounding_ = false;
    WindowDrag drag_{*this};
    QRegion outline_;
};

} // namespace kalidon
