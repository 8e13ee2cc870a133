// The organ window's presets, sliders, mute, echo stop, meter and lights.
#include "organ/keyboard.h"
#include "organ/layout.h"
#include "organ/organ_key.h"
#include "organ/panel_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace kalidon {

namespace {
// Colours of the two status lights; buttonText is the unlit colour each light shows when it is
// off.
const QColor lightRed(255, 0, 0);
const QColor lightGreen(0, 255, 0);
const QColor buttonText(0, 0, 0);
} // namespace

void keyboard::Command1_Click(int preset)
{
    controller_.selectPreset(preset);
}

void keyboard::PercussionPress(int button)
{
    controller_.strikeDrum(button);
}

void keyboard::vol_Change(int value)
{
    // The call is skipped when the value already matches, as it does when the volumeChanged
    // handler below moved the slider, so the controller's own update is not sent back into it.
    if (value != controller_.volume())
        controller_.setVolume(value);
}

void keyboard::tem_Change(int value)
{
    if (value != controller_.tempo())
        controller_.setTempo(value);
}

void keyboard::VScroll1_Change(int value)
{
    if (value != controller_.bass())
        controller_.setBass(value);
}

void keyboard::Imvol_Click()
{
    controller_.toggleMute();
}

void keyboard::Command3_Click()
{
    controller_.stopEcho();
    focusBack();
}

// The timer stops itself on its first tick and drops the meter back to its rest width of
// meterRestTwips, so each start gives one reset.
void keyboard::Timer3_Timer()
{
    Timer3_.stop();
    meterBar_->setTwips(layout::meterRestTwips, layout::meterHeightTwips);
}

void keyboard::Timer1_Timer()
{
    controller_.displayTick();
}

void keyboard::connectController()
{
    // preset is zero-based, so preset 0 shows "Channel 1". Exactly the selected one of the 16
    // buttons is highlighted, and a preset outside 0..15 leaves all of them idle.
    connect(&controller_, &OrganController::presetChanged, this, [this](int preset) {
        Label2_->setText(QStringLiteral("Channel %1").arg(preset + 1));
        for (int i = 0; i < 16; ++i)
            presets_[static_cast<std::size_t>(i)]->setStyleSheet(
                    presetStyle(i == preset ? presetSelected : presetIdle));
    });
    connect(&controller_, &OrganController::muteChanged, Line20_, &QWidget::setVisible);
    connect(&controller_, &OrganController::volumeChanged, this, [this](int value) {
        vol_->setValue(value);
        Label25_->setText(QStringLiteral("VOL:  %1").arg(value));
        Label13_->setText(QString::number(value));
    });
    connect(&controller_, &OrganController::tempoChanged, this, [this](int value) {
        tem_->setValue(value);
        Label24_->setText(QStringLiteral("TEMP:  %1").arg(value));
    });
    connect(&controller_, &OrganController::bassChanged, this, [this](int value) {
        VScroll1_->setValue(value);
        Label23_->setText(QStringLiteral("BASE:  %1").arg(value));
    });
    // firstRed true lights light 0 red and leaves light 1 unlit. False leaves light 0 unlit and
    // lights light 1 green. Only one of the two is ever lit.
    connect(&controller_, &OrganController::lightsChanged, this, [this](bool firstRed) {
        Picture1_[0]->setColour(firstRed ? lightRed : buttonText);
        Picture1_[1]->setColour(firstRed ? buttonText : lightGreen);
    });
    connect(&controller_, &OrganController::recordingLightChanged, Shape5_, &QWidget::setVisible);
    connect(&controller_, &OrganController::meterShown, this, [this](double twips) {
        meterBar_->setTwips(twips, layout::meterHeightTwips);
    });
    connect(&controller_, &OrganController::recordingChanged, this, &keyboard::recordingChanged);
    connect(&controller_, &OrganController::playingChanged, this, &keyboard::playingChanged);
    // The repeat box is bound both ways. QCheckBox::setChecked emits toggled only when the state
    // actually changes, so the echo back into setRepeatMode stops after one round.
    connect(&controller_, &OrganController::repeatModeChanged, Check1_, &QCheckBox::setChecked);
    connect(Check1_, &QCheckBox::toggled, &controller_, &OrganController::setRepeatMode);
    // A tune outside 0..2, such as -1, leaves all three tune buttons idle.
    connect(&controller_, &OrganController::tuneChanged, this, [this](int tune) {
        for (int i = 0; i < 3; ++i)
            Command26_[static_cast<std::size_t>(i)]->setStyleSheet(
                    panelButtonStyle(i == tune ? activeButton : idleButton));
    });
}

} // namespace kalidon
