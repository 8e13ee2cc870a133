#pragma once

// Stands in for the tune player: notes every call in the words of the command strings the
// player was once spoken to in ("open sequencer!PATH alias midi", "play midi", "stop midi",
// "close midi"), and answers as told.
#include "midi/tune_player.h"

#include <QStringList>

namespace kalidon::testing {

class TuneLog final : public midi::TuneSequencer
{
public:
    QStringList commands;
    int answer = midi::TunePlayer::NoError; // what every call answers

    int open(const QString &path) override
    {
        return note(QStringLiteral("open sequencer!%1 alias midi").arg(path));
    }

    int play() override { return note(QStringLiteral("play midi")); }

    int stop() override { return note(QStringLiteral("stop midi")); }

    int close() override { return note(QStringLiteral("close midi")); }

    QString lastError() const override { return {}; }

private:
    int note(const QString &command)
    {
        commands << command;
        return answer;
    }
};

} // namespace kalidon::testing
