// The organ window's demonstration tunes.
#include "organ/keyboard.h"
#include "organ/layout.h"
#include "organ/panel_widgets.h"

#include <QFileInfo>
#include <QPushButton>

#include <array>

namespace kalidon {

namespace {
struct Tune
{
    const char *file;
    std::int64_t endsAfterMs; // the tune's end window opens here
};

constexpr std::array<Tune, 3> tunes{{
        {"effect/1mid.mid", 197800},
        {"effect/2mid.mid", 229800},
        {"effect/3mid.mid", 231800},
}};
} // namespace

void keyboard::TuneButton_Click(int tune)
{
    Timer6_.start();
    organ_.noteTimer().start();
    focusBack();
    for (int i = 0; i < 3; ++i)
        Command26_[static_cast<std::size_t>(i)]->setStyleSheet(
                panelButtonStyle(i == tune ? activeButton : idleButton));
    PlayMidiFile(folders_.find(QString::fromLatin1(tunes[static_cast<std::size_t>(tune)].file)));
}

bool keyboard::PlayMidiFile(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path) || !mciSendString)
        return false;
    mciSendString(QStringLiteral("stop midi"));
    mciSendString(QStringLiteral("close midi"));
    mciSendString(QStringLiteral("open sequencer!%1 alias midi").arg(path));
    return mciSendString(QStringLiteral("play midi")) == 0;
}

int keyboard::playingTune() const
{
    // The tune state is the buttons' colour: the red one plays.
    for (int i = 0; i < 3; ++i) {
        if (Command26_[static_cast<std::size_t>(i)]->styleSheet() == panelButtonStyle(activeButton))
            return i;
    }
    return -1;
}

bool keyboard::isTunePlaying() const
{
    return playingTune() >= 0;
}

void keyboard::Timer6_Timer()
{
    organ_.noteTimer().stop();
    const int playing = playingTune();
    if (playing < 0) {
        Timer6_.stop();
        return;
    }
    // Any tick at or past the start of the end window ends the tune, so a late tick can't
    // leave it running.
    if (organ_.noteTimer().elapsedMs() < tunes[static_cast<std::size_t>(playing)].endsAfterMs)
        return;
    resetTuneButtons();
    if (mciSendString)
        mciSendString(QStringLiteral("stop midi"));
    meterBar_->setTwips(0, layout::meterHeightTwips);
    Timer6_.stop();
}

void keyboard::resetTuneButtons()
{
    for (QPushButton *b : Command26_)
        b->setStyleSheet(panelButtonStyle(idleButton));
}

} // namespace kalidon
