#pragma once

#include "midi/channel_messages.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QSettings;

namespace kalidon {

class MidiInput;

// The advanced options: the MIDI output the whole program plays through, all notes off,
// and three check boxes kept in the settings under "more". Built once, then only hidden.
class OptionsWindow : public QDialog
{
    Q_OBJECT

public:
    // input: the MIDI keyboard choice, shown under the output list; none without it.
    OptionsWindow(midi::MidiOutput &out,
            QSettings &settings,
            QWidget *parent = nullptr,
            MidiInput *input = nullptr);

    void onChangeDeviceClicked();
    // Stores the check boxes and hides the window; Enter and Esc do the same.
    void onReturnClicked();
    void onAllNotesOffClicked();

    QCheckBox *option(int i) const { return options_.at(static_cast<std::size_t>(i)); }

    QComboBox *devices() const { return devices_; }

    QComboBox *midiInputs() const { return inputs_; }

    // Entry 0 is none; choosing plays from the source at once.
    void onMidiInputChosen(int entry);

    void reject() override;

    // Puts a section of further settings under the device rows, the window's width wide;
    // the return button and what lies below it move down, and the window grows. The window
    // follows the section's height when its content changes (a message that wraps). One
    // section at most.
    void addSection(QWidget *section);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fillDevices();
    void fillInputs();
    void placeSection();

    midi::ChannelMessages cmd_;
    QSettings &settings_;
    std::array<QCheckBox *, 3> options_{};
    QComboBox *devices_ = nullptr;
    bool filled_ = false;
    MidiInput *input_ = nullptr;
    QComboBox *inputs_ = nullptr;
    QWidget *section_ = nullptr;
    int sectionTop_ = 0;
    // How far the section has pushed the return button and the window's bottom down.
    int sectionGrowth_ = 0;
};

} // namespace kalidon
