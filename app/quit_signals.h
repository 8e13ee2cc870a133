#pragma once

#include <functional>

class QObject;

namespace kalidon {

// SIGTERM, SIGINT and SIGHUP run `handler` on the event loop, so the program ends in order
// (recording written, WAV finished) as when the user ends it.
void HandleQuitSignals(QObject &owner, std::function<void()> handler);

} // namespace kalidon
