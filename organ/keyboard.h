#pragma once

#include "common/clock.h"
#include "midi/midi_out.h"
#include "organ/organ.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QSlider;

namespace kalidon {

class OrganKey;

// The organ window: the keys, presets and sliders on the organ's picture.
class keyboard : public QWidget
{
    Q_OBJECT

public:
    keyboard(midi::MIDI_OUT &out, const Clock &clock, QWidget *parent = nullptr);
    ~keyboard() override;

    Organ &organ() { return organ_; }
    OrganKey *key(int index) const { return keys_.at(static_cast<std::size_t>(index)); }

    // Preset button i clicked.
    void Command1_Click(int preset);
    void setBackgroundPicture(const QPixmap &picture);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildKeys();
    void buildPresets();
    void buildSliders();
    void load();
    void unload();
    void keyPointerDown(int index);
    void keyPointerUp(int index);
    void vol_Change(int value);
    void tem_Change(int value);
    void VScroll1_Change(int value);

    Organ organ_;
    QPixmap background_;
    std::array<OrganKey *, keyCount> keys_{};
    std::array<QPushButton *, 16> presets_{};
    QSlider *vol_ = nullptr;
    QSlider *tem_ = nullptr;
    QSlider *VScroll1_ = nullptr;
    QLabel *Label25_ = nullptr;
    QLabel *Label24_ = nullptr;
    QLabel *Label23_ = nullptr;
    QLabel *Label13_ = nullptr;
    QLabel *Label2_ = nullptr;
    QPushButton *Command25_ = nullptr;
    bool unloaded_ = false;
};

} // namespace kalidon
