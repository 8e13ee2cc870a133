#pragma once

#include <functional>

class QObject;

namespace kalidon {

// SIGTERM, SIGINT and SIGHUP run `handler` on the event loop, so the program ends in order
// (recording written, WAV finished) as when the user ends it. A signal the event loop has not
// taken within a few seconds (start-up held up where no event is looked at) ends the program
// at once, as if it had no handler.
void HandleQuitSignals(QObject &owner, std::function<void()> handler);

} // namespace kalidon
