// Checks arbitrary bytes as a standard MIDI file, as the tune player does before FluidSynth
// ever sees them.
#include "midi/tune_player.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto checked = kalidon::midi::inspectMidiFile(bytes);
    if (checked) {
        const kalidon::midi::MidiFileFacts &facts = checked.value();
        if (facts.lengthMs < 0 || facts.tracks <= 0 || facts.division == 0)
            std::abort();
    } else if (checked.problem().detail(0).isEmpty()) {
        std::abort();
    }
    return 0;
}
