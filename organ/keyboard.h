#pragma once

#include "common/clock.h"
#include "common/folders.h"
#include "midi/midi_out.h"
#include "organ/key_codes.h"
#include "organ/key_repeat.h"
#include "organ/organ.h"
#include "organ/organ_controller.h"
#include "shell/file_dialogs.h"

#include <QPixmap>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kalidon {

class NotesController;
class OrganKey;
class RepeatCountDialog;
class MeterBar;
class MuteIcon;
class Lamp;

// Light blue idle, red while active: the panel buttons' state colours.
inline const QColor idleButton(192, 192, 255);
inline const QColor activeButton(255, 0, 0);
QString panelButtonStyle(const QColor &background);
// The preset buttons: the selected one red, the others dark blue.
inline const QColor presetSelected(255, 0, 0);
inline const QColor presetIdle(0, 0, 192);
QString presetStyle(const QColor &background);

// The organ window: keys, presets, sliders and their handlers, on the organ's picture.
class keyboard : public QWidget
{
    Q_OBJECT

public:
    // The program folder holds the user's own skin pictures; the tunes are looked up in the
    // program folder, then in the shipped data.
    // The scheduler times playback; without one the window keeps its own on real timers.
    keyboard(midi::MIDI_OUT &out,
            const Clock &clock,
            const Folders &folders = {},
            Scheduler *scheduler = nullptr,
            QWidget *parent = nullptr);
    ~keyboard() override;

    OrganController &controller() { return controller_; }

    Organ &organ() { return controller_.organ(); }

    Recorder &recorder() { return controller_.recorder(); }

    Player &player() { return controller_.player(); }

    // The centred file dialogs, shared by the recorder and the notes board.
    FileDialogs &dialogs() { return dialogs_; }

    NotesController &notes() { return *notes_; }

    OrganKey *key(int index) const { return keys_.at(static_cast<std::size_t>(index)); }

    int currentSkin = 0;

    // Whether a press on the background drags the window now.
    bool isDraggingWindow() const { return windowDragging_; }

    // Handlers, named after their control and event.
    void Command1_Click(int preset);
    void PercussionPress(int button);
    void Form_KeyDown(int keyCode);
    void Form_KeyPress(QChar character);
    void Form_KeyUp(int keyCode);
    void Imvol_Click();
    void Command3_Click();
    void Timer1_Timer();
    void Timer3_Timer();
    void SelectSkin(int n);
    // The recorder's buttons: record, stop recording, play, save, load.
    void Command4_Click();
    void Command5_Click();
    void Command30_Click();
    void Command31_Click();
    // Demonstration tunes: the button of tune 0..2 clicked, the 100 ms watcher's tick.
    void TuneButton_Click(int tune);
    void Timer6_Timer();
    // The board picture of the current skin; null when the user's own one can't be read.
    QImage currentBoardPicture() const;

    void setBackgroundPicture(const QPixmap &picture);

    // Whether a release waits to be told from a repeat by the press after it; set at start
    // where the X server still sends a held key as release+press pairs.
    void setPairKeyReleases(bool on) { pairReleases_ = on; }

    // Seams for the windows that come later; each is called from one place only.
    std::function<void(QPoint globalPos)> showPopupMenu;
    std::function<void()> onNotesButton;

signals:
    void moved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void buildKeys();
    void buildPresets();
    void buildSliders();
    void buildControls();
    void buildPercussion();
    void buildSkinSelector();
    void buildRecorder();
    void buildNotes();
    void connectController();
    void playingChanged(bool playing);
    void recordingChanged(bool recording);
    bool Check1_MouseDown();
    QPushButton *panelButton(
            const char *name, const QString &caption, const QString &tip, const QRect &where);
    void selectorHover(int label);
    void load();
    void unload();

    // Computer keyboard.
    bool handleKeyEvent(QKeyEvent *event);
    void keyReleased(const QKeyEvent &event, int code);
    void releaseKeyboardKeys();

    // Mouse on the keys and on the background.
    int keyAt(QPoint globalPos) const;
    void keyMouseMoved(QPoint globalPos, Qt::MouseButtons buttons);
    void keyMouseReleased(QPoint globalPos, Qt::MouseButton button);
    void backgroundPointerDown(QPoint pos);
    void backgroundPointerMove(QPoint pos);
    void backgroundPointerUp(Qt::MouseButton button, QPoint globalPos);

    void vol_Change(int value);
    void tem_Change(int value);
    void VScroll1_Change(int value);
    void focusBack();

    OrganController controller_;
    Organ &organ_;
    QPixmap background_;
    std::array<OrganKey *, keyCount> keys_{};
    std::array<QPushButton *, 16> presets_{};
    std::array<QPushButton *, 12> percussion_{};
    QSlider *vol_ = nullptr;
    QSlider *tem_ = nullptr;
    QSlider *VScroll1_ = nullptr;
    QLabel *Label25_ = nullptr;
    QLabel *Label24_ = nullptr;
    QLabel *Label23_ = nullptr;
    QLabel *Label13_ = nullptr;
    QLabel *Label2_ = nullptr;
    QPushButton *Command25_ = nullptr;
    QPushButton *Command3_ = nullptr;
    QPushButton *Command23_ = nullptr;
    QPushButton *Command29_ = nullptr;
    QPushButton *Command4_ = nullptr;
    QPushButton *Command5_ = nullptr;
    QPushButton *Command2_ = nullptr;
    QPushButton *Command30_ = nullptr;
    QPushButton *Command31_ = nullptr;
    QCheckBox *Check1_ = nullptr;
    QWidget *Shape5_ = nullptr;
    std::array<QPushButton *, 3> Command26_{}; // the tune buttons Command26..Command28
    MuteIcon *Imvol_ = nullptr;
    QWidget *Line20_ = nullptr;
    MeterBar *meterBar_ = nullptr;
    std::array<Lamp *, 2> Picture1_{};
    std::array<QLabel *, 5> lbl1_{}; // [0] unused, as the selector numbers its labels 1..4
    QLabel *Label27_ = nullptr;
    QLabel *Image3_ = nullptr;
    FileDialogs dialogs_;
    RepeatCountDialog *repeatCountDialog_ = nullptr;
    NotesController *notes_ = nullptr;
    QTimer Timer3_{this};
    bool useScanCodes_ = false;
    // Set where the X server still sends a held key as release+press pairs.
    bool pairReleases_ = false;
    ReleasePairing releasePairing_;
    QTimer releaseWait_{this};
    PlayingRules &playing_;
    bool windowDragging_ = false;
    QPoint dragStart_;
    bool unloaded_ = false;
};

} // namespace kalidon
