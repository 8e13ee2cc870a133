// The organ window's recorder: record, play back, save and load, and the notes board.
#include "notes/notes_controller.h"
#include "organ/keyboard.h"
#include "organ/recording_files.h"
#include "organ/repeat_count_dialog.h"
#include "recording/timer_scheduler.h"
#include "shell/message_box.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

namespace kalidon {

void keyboard::buildRecorder(Scheduler *scheduler)
{
    if (!scheduler) {
        ownScheduler_ = std::make_unique<TimerScheduler>(organ_.noteTimer().clock());
        scheduler = ownScheduler_.get();
    }
    PlaybackTarget &target = *this;
    player_ = std::make_unique<Player>(target, recorder_, *scheduler);
    connect(player_.get(), &Player::playingChanged, this, &keyboard::playingChanged);
    repeatCountDialog_ = new RepeatCountDialog(this);

    organ_.onFreshPress = [this](int index) {
        recorder_.PressStep(organ_.noteTimer().elapsedMs(), organ_.currentChannel, index);
    };
    // A failed write is told over the organ, after the press or click that caused it is over.
    recorder_.setReporter([this](const QString &message) {
        QTimer::singleShot(0, this, [this, message] {
            ShowMessageBox(this, message);
        });
    });
    connect(Command4_, &QPushButton::clicked, this, &keyboard::Command4_Click);
    connect(Command5_, &QPushButton::clicked, this, &keyboard::Command5_Click);
    connect(Command2_, &QPushButton::clicked, this, [this] {
        player_->Command2_Click();
    });
    connect(Command30_, &QPushButton::clicked, this, &keyboard::Command30_Click);
    connect(Command31_, &QPushButton::clicked, this, &keyboard::Command31_Click);
}

void keyboard::buildNotes()
{
    NotesHost host;
    host.organ = this;
    host.notesButton = Command23_;
    host.chartButton = Command29_;
    host.boardPicture = [this] {
        return QPixmap::fromImage(currentBoardPicture());
    };
    host.focusOrgan = [this] {
        focusBack();
    };
    host.board.dialogs = &dialogs_;
    host.board.programFolder = folders_.program;
    host.board.focusFirstKey = [this] {
        focusBack();
    };
    notes_ = new NotesController(std::move(host), this);
    onNotesButton = [this] {
        notes_->onNotesButtonClicked();
    };
    connect(Command29_, &QPushButton::clicked, this, [this] {
        notes_->onChartButtonClicked();
    });
}

void keyboard::Command4_Click()
{
    recorder_.startRecording();
    for (QPushButton *b : {Command2_, Command4_, Command3_})
        b->setStyleSheet(panelButtonStyle(idleButton));
    Command5_->setStyleSheet(panelButtonStyle(activeButton));
    Command2_->setEnabled(false);
    Command4_->hide();
    Command5_->show();
    organ_.cmd().MidiAllOff();
    focusBack();
}

void keyboard::Command5_Click()
{
    fingerDown = 0;
    recorder_.stopRecording();
    Command4_->show();
    Command5_->hide();
    Command2_->setEnabled(true);
    for (QPushButton *b : {Command5_, Command2_})
        b->setStyleSheet(panelButtonStyle(idleButton));
    Shape5_->hide();
    focusBack();
}

void keyboard::playingChanged(bool playing)
{
    Command2_->setText(playing ? QStringLiteral("הפסק") : QStringLiteral("נגן"));
    Command2_->setStyleSheet(panelButtonStyle(playing ? activeButton : idleButton));
    Command4_->setEnabled(!playing);
    if (!playing) {
        for (QPushButton *b : {Command4_, Command5_})
            b->setStyleSheet(panelButtonStyle(idleButton));
    }
    focusBack();
}

void keyboard::Command30_Click()
{
    saveRecording(dialogs_, this, recorder_, folders_.program);
    focusBack();
}

void keyboard::Command31_Click()
{
    loadRecording(dialogs_, this, recorder_, folders_.program);
    focusBack();
}

bool keyboard::Check1_MouseDown()
{
    // Ticking the box first asks how many times to play; the answer ticks it.
    if (kalidon::repeatBoxPressed(
                Check1_->isChecked(),
                [this] {
                    return repeatCountDialog_->ask();
                },
                organ_.numofloop)) {
        Check1_->setChecked(true);
        return true;
    }
    return false;
}

void keyboard::setChannel(int channel)
{
    organ_.currentChannel = channel;
}

void keyboard::pressKey(int index)
{
    organ_.PressKey(index);
}

void keyboard::releaseKey(int index)
{
    organ_.ReleaseKey(index);
}

void keyboard::allOff()
{
    organ_.cmd().MidiAllOff();
}

int keyboard::tempo() const
{
    return tem_->value();
}

bool keyboard::repeatMode() const
{
    return Check1_->isChecked();
}

int keyboard::numofloop() const
{
    return organ_.numofloop;
}

} // namespace kalidon
