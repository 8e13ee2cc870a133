#pragma once

#include "midi/recording_ports.h"
#include "organ/organ.h"
#include "recording/player.h"
#include "recording/recorder.h"
#include "recording/scheduler.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace kalidon::test {

// The organ model standing in for the organ window.
class OrganTarget final : public PlaybackTarget
{
public:
    explicit OrganTarget(Organ &organ) : organ_(&organ) { }

    bool repeat = false;
    int speed = 1; // the tempo control
    int loops = 0; // the repeat count
    std::vector<int> releases;

    void setChannel(int channel) override { organ_->setChannel(channel); }

    void pressKey(int index) override { organ_->pressKey(index); }

    void releaseKey(int index) override
    {
        releases.push_back(index);
        organ_->releaseKey(index);
    }

    void allOff() override { organ_->cmd().allOff(); }

    int tempo() const override { return speed; }

    bool repeatMode() const override { return repeat; }

    int repeatCount() const override { return loops; }

private:
    Organ *organ_;
};

// An organ on the recording MIDI back end with the recorder hooked into its presses and a
// player on the manual clock, all in a scratch program folder.
struct Rig
{
    QTemporaryDir dir;
    ManualClock clock{1000};
    midi::RecordingMidiPorts ports{&clock};
    midi::MidiOutput out{ports};
    Organ organ{out, clock};
    Recorder recorder{dir.path()};
    ManualScheduler scheduler{clock};
    OrganTarget target{organ};
    Player player{target, recorder, scheduler};

    Rig()
    {
        organ.selectPreset(0);
        ports.clear();
        organ.onFreshPress = [this](int index) {
            recorder.recordPress(organ.noteTimer().elapsedMs(), organ.currentChannel(), index);
        };
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

    QByteArray working() const { return read(recorder.workingFile()); }

    // Played by hand: press, hold for `hold` ms, release, then `gap` ms to the next key.
    void strike(int index, std::int64_t hold = 50, std::int64_t gap = 0)
    {
        organ.pressKey(index);
        clock.advance(hold);
        organ.releaseKey(index);
        clock.advance(gap);
    }

    // Every sounding note-on as "time:key" (time since `from`, key = note - bass), with
    // "/9" when it went to the percussion channel: what a listener hears, and when.
    QStringList noteOns(std::int64_t from) const
    {
        QStringList out;
        for (const auto &s : ports.sent) {
            const int status = static_cast<int>(s.message & 0xFF);
            const int note = static_cast<int>((s.message >> 8) & 0xFF);
            if ((status & 0xF0) != 0x90 || ((s.message >> 16) & 0xFF) == 0)
                continue;
            QString e = QStringLiteral("%1:%2").arg(s.timeMs - from).arg(note - organ.bass());
            if ((status & 0x0F) != 0)
                e += QStringLiteral("/%1").arg(status & 0x0F);
            out << e;
        }
        return out;
    }

    int allOffs() const
    {
        int n = 0;
        for (const auto &s : ports.sent)
            n += (s.message & 0xFFFF) == 0x78B0;
        return n;
    }

    bool anyKeyPressed() const
    {
        for (int i = 0; i < keyCount; ++i) {
            if (organ.isPressed(i))
                return true;
        }
        return false;
    }

    // Plays to the end on the manual clock; the time it took.
    std::int64_t playThrough()
    {
        const std::int64_t start = clock.nowMs();
        player.play();
        scheduler.runAll();
        return clock.nowMs() - start;
    }
};

} // namespace kalidon::test
