// Sends arbitrary command strings, one a line, to the tune player on a silent synthesizer.
#include "common/clock.h"
#include "midi/builtin_synth.h"
#include "midi/tune_player.h"
#include "tests/sequencer/tune_commands.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace kalidon;
using namespace kalidon::midi;

namespace {
std::unique_ptr<BuiltInSynth> synth;
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    BuiltInSynth::Options options;
    options.output = BuiltInSynth::Output::Offline;
    options.soundFont = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
    synth = BuiltInSynth::create(options);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ManualClock clock;
    TunePlayer player(*synth, clock);
    TuneCommands commands(player);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &line : input.split('\n')) {
        const int result = commands.send(QString::fromUtf8(line));
        if (result != 0 && commands.lastError().isEmpty())
            std::abort();
        // A tune that is playing moves on and may reach its end.
        float left[64], right[64];
        synth->render(left, right, 64);
        clock.advance(500);
        player.poll();
    }
    return 0;
}
