#pragma once

#include <QtGlobal>

#include <optional>

namespace kalidon {

// X11 repeats a held key as a release and a press with the same key and the same time
// stamp. Where the server can't be asked to send presses only, a release is held back
// until we know whether such a press follows it; if one does, both are a repeat and the
// release never happened.
class ReleasePairing
{
public:
    struct Release
    {
        quint32 scanCode = 0;
        quint64 timestamp = 0;
        int keyCode = 0;

        bool operator==(const Release &) const = default;
    };

    // What a press means, and a held-back release to act on before it, if any.
    struct Press
    {
        std::optional<Release> releaseFirst;
        bool repeat = false;
    };

    // Holds the release back; one already held back (another key's) is handed back to act on.
    std::optional<Release> release(const Release &release);
    Press press(quint32 scanCode, quint64 timestamp);
    // No press came in time: the held-back release was real.
    std::optional<Release> expire();

    bool holding() const { return pending_.has_value(); }

private:
    std::optional<Release> pending_;
};

// Asks the X server, on the application's own connection, to send a held key as presses
// only (XKB's detectable auto-repeat). False where that can't be had: another platform, no
// XKB, or built without it.
bool requestDetectableAutoRepeat();

} // namespace kalidon
