#pragma once

#include "common/clock.h"
#include "common/folders.h"
#include "midi/midi_output.h"
#include "notes/notes_controller.h"
#include "organ/organ.h"
#include "organ/organ_controller.h"
#include "shell/file_dialogs.h"
#include "shell/window_drag.h"

#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace kalidon {

class OrganKeyboard;
struct OrganControlRow;
class OrganKey;
class RepeatCountDialog;
class SoundExport;
class MeterBar;
class MuteIcon;
class Lamp;

// Organ pictures are cut out of the window with this colour.
inline constexpr QRgb organKeyColour = qRgb(255, 255, 0);

// Light blue idle, red while active: the panel buttons' state colours.
inline const QColor idleButton(192, 192, 255);
inline const QColor activeButton(255, 0, 0);
QString panelButtonStyle(const QColor &background);
// The preset buttons: the selected one red, the others dark blue.
inline const QColor presetSelected(255, 0, 0);
inline const QColor presetIdle(0, 0, 192);
QString presetStyle(const QColor &background);

// The organ window, a view of its OrganController: it builds the keys and controls on the
// organ's picture, forwards clicks, keys and pointer moves, and draws what the controller's
// signals say. Each control's objectName comes from organ_window_names.h.
class OrganWindow : public QWidget
{
    Q_OBJECT

public:
    // The controller outlives the window; its program folder holds the user's own skin
    // pictures.
    explicit OrganWindow(OrganController &controller, QWidget *parent = nullptr);
    ~OrganWindow() override;

    OrganController &controller() { return controller_; }

    Organ &organ() { return controller_.organ(); }

    Recorder &recorder() { return controller_.recorder(); }

    Player &player() { return controller_.player(); }

    // The centred file dialogs, shared by the recorder and the notes board.
    FileDialogs &dialogs() { return dialogs_; }

    // Saves the recording as a sound file; the program gives it its synthesizer.
    SoundExport &soundExport() { return *soundExport_; }

    // What the window lends the notes board and the key chart: itself to follow, the current
    // skin's board picture, its file dialogs and the program folder.
    NotesHost notesHost();
    // The notes button's caption says whether it opens or closes the board; the chart button
    // shows while the board is open.
    void showNotesOpen(bool open);

    OrganKey *key(int index) const { return keys_.at(static_cast<std::size_t>(index)); }

    // Whether a press on the background drags the window now.
    bool isDraggingWindow() const { return drag_.active(); }

    // What a click, a key or a tick does: each hands it to the controller.
    void onPresetClicked(int preset);
    void onDrumPressed(int button);
    void keyDown(int keyCode);
    void characterTyped(QChar character);
    void keyUp(int keyCode);
    void onMuteClicked();
    void onStopEchoClicked();
    void onMeterTick();
    void selectSkin(int n);
    // The recorder's buttons: record, stop recording, play, save, load.
    void onRecordClicked();
    void onStopRecordingClicked();
    void onSaveClicked();
    void onLoadClicked();
    // The button of demonstration tune 0..2.
    void onTuneClicked(int tune);
    // Takes the keyboard focus back after a command, so typing plays again.
    void focusBack();
    // The board picture of the current skin at the screen's density, to paint with; null
    // when the user's own one can't be read.
    QPixmap currentBoardPicture() const;

    void setBackgroundPicture(const QPixmap &picture);

    // Whether a release waits to be told from a repeat by the press after it; set at start
    // where the X server still sends a held key as release+press pairs.
    void setPairKeyReleases(bool on) { playing_.setPairReleases(on); }

    // The mixer icon shows the closing picture while the mixer is open.
    void showMixerOpen(bool open);
    // The effects metronome icon: a click turns it to its second picture and back.
    void onEffectsIconClicked();
    bool isEffectsIconOn() const;
    // Both picture pairs back to their first pictures, as when the organ is restored.
    void resetPictureButtons();
    // The links' resting looks, as when the pointer crosses the background; a key under the
    // pointer rests only the three symbol labels.
    void restLinkLooks();
    void restSymbolLooks();
    // The flashing link's lit look, or its resting one.
    void flashLink(bool lit);

signals:
    void moved();
    // What the user asked for; the program connects each to the window or action it opens.
    // A right click on the organ's background: its menu, at the pointer.
    void popupMenuRequested(QPoint globalPos);
    // The notes button, or space; "?" beside it, the key chart.
    void notesRequested();
    void chartRequested();
    // A skin change: the notes board's picture for it.
    void boardPictureChanged(const QPixmap &picture);
    // The mixer icon: open shows the mixer, closed hides it.
    void mixerToggled(bool open);
    // "+" on the rail.
    void advancedOptionsRequested();
    // The power, minimise and options buttons.
    void powerOffRequested();
    void minimiseRequested();
    void optionsPopupRequested();
    // "?" and "!", and the web links: the maker's site (the two address labels) and the
    // organ's own page (the logo and the web button).
    void helpRequested();
    void creditsRequested();
    void makerSiteRequested();
    void productPageRequested();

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
    void buildLinks();
    void buildWebLinks();
    void buildShellButtons();
    void connectController();
    void playingChanged(bool playing);
    void recordingChanged(bool recording);
    bool onRepeatBoxPressed();
    // A panel button from its row in organ_controls.h; the other for a row of them.
    QPushButton *panelButton(const OrganControlRow &row);
    QPushButton *panelButton(
            const char *name, const QString &caption, const QString &tip, const QRect &where);
    void onSkinLabelHovered(int label);
    void load();
    void unload();

    // Mouse on the keys and on the background.
    int keyAt(QPoint globalPos) const;
    void keyMouseMoved(QPoint globalPos, Qt::MouseButtons buttons);
    void keyMouseReleased(QPoint globalPos, Qt::MouseButton button);
    void backgroundPointerDown(QPoint pos);
    void backgroundPointerMove(QPoint pos);
    void backgroundPointerUp(Qt::MouseButton button, QPoint globalPos);

    void onVolumeMoved(int value);
    void onTempoMoved(int value);
    void onBassMoved(int value);

    OrganController &controller_;
    Organ &organ_;
    QPixmap background_;
    std::array<OrganKey *, keyCount> keys_{};
    std::array<QPushButton *, 16> presets_{};
    std::array<QPushButton *, 12> percussion_{};
    QSlider *volumeSlider_ = nullptr;
    QSlider *tempoSlider_ = nullptr;
    QSlider *bassSlider_ = nullptr;
    QLabel *volumeCaption_ = nullptr;
    QLabel *tempoCaption_ = nullptr;
    QLabel *bassCaption_ = nullptr;
    QLabel *volumeNumber_ = nullptr;
    QLabel *statusLine_ = nullptr;
    QPushButton *focusButton_ = nullptr;
    QPushButton *stopEchoButton_ = nullptr;
    QPushButton *notesButton_ = nullptr;
    QPushButton *chartButton_ = nullptr;
    QPushButton *recordButton_ = nullptr;
    QPushButton *stopRecordingButton_ = nullptr;
    QPushButton *playButton_ = nullptr;
    QPushButton *saveButton_ = nullptr;
    QPushButton *loadButton_ = nullptr;
    QCheckBox *repeatBox_ = nullptr;
    QWidget *recordingLight_ = nullptr;
    std::array<QPushButton *, 3> tuneButtons_{};
    MuteIcon *muteIcon_ = nullptr;
    QWidget *strikeLine_ = nullptr;
    MeterBar *meterBar_ = nullptr;
    std::array<Lamp *, 2> lights_{};
    std::array<QLabel *, 5> skinLabels_{}; // [0] unused, as the selector numbers its labels 1..4
    QLabel *defaultSkinLabel_ = nullptr;
    QLabel *skinStrip_ = nullptr;
    QLabel *mixerOpenIcon_ = nullptr;
    QLabel *mixerCloseIcon_ = nullptr;
    QLabel *optionsLabel_ = nullptr;
    QLabel *helpLabel_ = nullptr;
    QLabel *aboutLabel_ = nullptr;
    QLabel *makerLink_ = nullptr;
    QLabel *flashingLink_ = nullptr;
    QWidget *linkPlate_ = nullptr;
    QLabel *effectsIcon_ = nullptr;
    QLabel *effectsOnIcon_ = nullptr;
    FileDialogs dialogs_;
    RepeatCountDialog *repeatCountDialog_ = nullptr;
    SoundExport *soundExport_ = nullptr;
    QTimer meterFall_{this};
    // The computer keyboard, the whole program's.
    std::unique_ptr<OrganKeyboard> keyboard_;
    PlayingRules &playing_;
    WindowDrag drag_{*this};
    // The design's outline: nothing is painted outside it.
    QRegion outline_;
};

} // namespace kalidon
