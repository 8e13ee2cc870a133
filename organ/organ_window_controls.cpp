// The organ window's presets, sliders, mute, echo stop, meter, lights and tune buttons: the
// clicks go to the controller, and the controls are drawn from its signals.
#include "organ/layout.h"
#include "organ/organ_key.h"
#include "organ/organ_window.h"
#include "organ/panel_widgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace kalidon {

namespace {
// Colours for the two lights: lightRed and lightGreen are the lit colours, and buttonText is the
// dark colour of the light that is off.
const QColor lightRed(255, 0, 0);
const QColor lightGreen(0, 255, 0);
const QColor buttonText(0, 0, 0);
} // namespace

// The selected preset's look and the status line change only when presetChanged comes back from
// the controller.
void OrganWindow::onPresetClicked(int preset)
{
    controller_.selectPreset(preset);
}

void OrganWindow::onDrumPressed(int button)
{
    controller_.strikeDrum(button);
}

// Calls setVolume only when the value differs from the controller's, so a slider that
// volumeChanged has just set to the controller's value does not send it back.
void OrganWindow::onVolumeMoved(int value)
{
    if (value != controller_.volume())
        controller_.setVolume(value);
}

void OrganWindow::onTempoMoved(int value)
{
    if (value != controller_.tempo())
        controller_.setTempo(value);
}

void OrganWindow::onBassMoved(int value)
{
    if (value != controller_.bass())
        controller_.setBass(value);
}

void OrganWindow::onMuteClicked()
{
    controller_.toggleMute();
}

// Stops the echo, then gives focus back with focusBack, as the tune and recorder buttons also do.
void OrganWindow::onStopEchoClicked()
{
    controller_.stopEcho();
    focusBack();
}

// Stops meterFall_ and drops the bar to layout::meterRestTwips. A negative tuneChanged starts
// meterFall_, and meterShown stops it.
void OrganWindow::onMeterTick()
{
    meterFall_.stop();
    meterBar_->setTwips(layout::meterRestTwips, layout::meterHeightTwips);
}

void OrganWindow::connectController()
{
    connect(&controller_, &OrganController::presetChanged, this, [this](int preset) {
        // preset counts from zero but is shown from one: preset 0 reads "Channel 1".
        statusLine_->setText(QStringLiteral("Channel %1").arg(preset + 1));
        // All 16 buttons are restyled, so the one selected before goes back to idle. A preset
        // outside 0..15 leaves all of them idle.
        for (int i = 0; i < 16; ++i)
            presets_[static_cast<std::size_t>(i)]->setStyleSheet(
                    presetStyle(i == preset ? presetSelected : presetIdle));
    });
    connect(&controller_, &OrganController::muteChanged, strikeLine_, &QWidget::setVisible);
    // The slider, its caption and the number label all follow the controller's volume.
    connect(&controller_, &OrganController::volumeChanged, this, [this](int value) {
        volumeSlider_->setValue(value);
        volumeCaption_->setText(QStringLiteral("VOL:  %1").arg(value));
        volumeNumber_->setText(QString::number(value));
    });
    connect(&controller_, &OrganController::tempoChanged, this, [this](int value) {
        tempoSlider_->setValue(value);
        tempoCaption_->setText(QStringLiteral("TEMP:  %1").arg(value));
    });
    connect(&controller_, &OrganController::bassChanged, this, [this](int value) {
        bassSlider_->setValue(value);
        bassCaption_->setText(QStringLiteral("BASE:  %1").arg(value));
    });
    // Only one light is coloured at a time: firstRed turns the first red and the second dark, and
    // false turns the first dark and the second green.
    connect(&controller_, &OrganController::lightsChanged, this, [this](bool firstRed) {
        lights_[0]->setColour(firstRed ? lightRed : buttonText);
        lights_[1]->setColour(firstRed ? buttonText : lightGreen);
    });
    connect(&controller_, &OrganController::recordingLightChanged, recordingLight_,
            &QWidget::setVisible);
    // A new reading cancels any pending fall, so the bar is not dropped back to rest right after
    // being raised.
    connect(&controller_, &OrganController::meterShown, this, [this](double twips) {
        meterFall_.stop();
        meterBar_->setTwips(twips, layout::meterHeightTwips);
    });
    connect(&controller_, &OrganController::recordingChanged, this, &OrganWindow::recordingChanged);
    connect(&controller_, &OrganController::playingChanged, this, &OrganWindow::playingChanged);
    // The box and the controller follow each other. setChecked emits toggled only when the state
    // really changes, so the round trip ends there.
    connect(&controller_, &OrganController::repeatModeChanged, repeatBox_, &QCheckBox::setChecked);
    connect(repeatBox_, &QCheckBox::toggled, &controller_, &OrganController::setRepeatMode);
    connect(&controller_, &OrganController::tuneChanged, this, [this](int tune) {
        // A tune stopped by a key or the pointer leaves the meter mid-dance: it falls back
        // as after a press (a tune that runs out sets it itself, just after this).
        if (tune < 0)
            meterFall_.start();
        // Tune -1 leaves all three buttons idle. A tune from 0 to 2 lights that button only.
        for (int i = 0; i < 3; ++i)
            tuneButtons_[static_cast<std::size_t>(i)]->setStyleSheet(
                    panelButtonStyle(i == tune ? activeButton : idleButton));
    });
}

void OrganWindow::onTuneClicked(int tune)
{
    focusBack();
    controller_.startTune(tune);
}

} // namespace kalidon
