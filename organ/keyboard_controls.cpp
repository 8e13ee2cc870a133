// The organ window's presets, sliders, mute, echo stop, meter and lights.
#include "organ/keyboard.h"
#include "organ/layout.h"
#include "organ/organ_key.h"
#include "organ/panel_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>

namespace kalidon {

namespace {
const QColor lightRed(255, 0, 0);
const QColor lightGreen(0, 255, 0);
const QColor buttonText(0, 0, 0);
} // namespace

void keyboard::Command1_Click(int preset)
{
    Label2_->setText(QStringLiteral("Channel %1").arg(preset + 1));
    for (int i = 0; i < 16; ++i)
        presets_[static_cast<std::size_t>(i)]->setStyleSheet(
                presetStyle(i == preset ? presetSelected : presetIdle));
    organ_.SelectPreset(preset);
}

void keyboard::PercussionPress(int button)
{
    if (organ_.currentChannel != percussionChannel)
        organ_.savedChannel = organ_.currentChannel;
    organ_.currentChannel = percussionChannel;
    organ_.PressKey(percussionKeys[static_cast<std::size_t>(button)].index);
}

void keyboard::vol_Change(int value)
{
    Label25_->setText(QStringLiteral("VOL:  %1").arg(value));
    organ_.volume = value;
    Label13_->setText(QString::number(value));
}

void keyboard::tem_Change(int value)
{
    Label24_->setText(QStringLiteral("TEMP:  %1").arg(value));
    organ_.tempo = value;
}

void keyboard::VScroll1_Change(int value)
{
    Label23_->setText(QStringLiteral("BASE:  %1").arg(value));
    organ_.bass = value;
}

bool keyboard::isMuted() const
{
    return !Line20_->isHidden();
}

void keyboard::Imvol_Click()
{
    Line20_->setVisible(!isMuted());
    if (isMuted()) {
        rememberedVolume_ = vol_->value();
        vol_->setValue(0);
    } else {
        vol_->setValue(rememberedVolume_.value_or(0));
    }
}

void keyboard::Command3_Click()
{
    organ_.cmd().MidiAllOff();
    focusBack();
}

void keyboard::moveMeter(int index)
{
    organ_.setMeterTwips(index * 12.5);
}

void keyboard::Timer3_Timer()
{
    Timer3_.stop();
    meterBar_->setTwips(layout::meterRestTwips, layout::meterHeightTwips);
}

void keyboard::Timer1_Timer()
{
    // The web link flashes for 2.5 s every 77.5 s.
    ++timer1Ticks_;
    if (timer1Ticks_ == 150 && flashLink) {
        flashLink(true);
    } else if (timer1Ticks_ == 155) {
        timer1Ticks_ = 0;
        if (flashLink)
            flashLink(false);
    }

    if (Picture1_[0]->colour() == lightRed) {
        Picture1_[0]->setColour(buttonText);
        Picture1_[1]->setColour(lightGreen);
    } else {
        Picture1_[0]->setColour(lightRed);
        Picture1_[1]->setColour(buttonText);
    }

    // While a recording runs its indicator blinks.
    if (!Command5_->isHidden())
        Shape5_->setVisible(Shape5_->isHidden());

    // While a tune plays the meter dances on its own.
    if (isTunePlaying())
        meterBar_->setTwips(meterRandom_ * 12.5, layout::meterHeightTwips);
    meterRandom_ = QRandomGenerator::global()->bounded(1, 61);
}

} // namespace kalidon
