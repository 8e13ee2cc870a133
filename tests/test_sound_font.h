#pragma once

#include <QString>

namespace kalidon {

// The one SoundFont every test that listens plays through. Named, never the system's default:
// which General MIDI SoundFont that is depends on the packages installed, and each plays
// louder or softer, with its own release and reverb. KALIDON_TEST_SOUNDFONT points the tests
// at another one, to check that they judge any SoundFont fairly.
inline QString testSoundFont()
{
    const QString chosen = qEnvironmentVariable("KALIDON_TEST_SOUNDFONT");
    return chosen.isEmpty() ? QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2") : chosen;
}

} // namespace kalidon
