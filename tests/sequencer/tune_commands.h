#pragma once

#include <QString>

namespace kalidon::midi {

class TunePlayer;

// The tune player spoken to in command strings, so the sequencer tests and the fuzzer can
// drive it from a line of text (the organ itself calls the player directly):
//   "open sequencer!PATH alias midi"  PATH is everything between "!" and " alias midi",
//                                      taken as a file path as it stands (never run, never
//                                      split at blanks)
//   "play midi"   starts the open file from its beginning; while playing, does nothing
//   "stop midi"   silences the tune at once; the file stays open, "play midi" starts it over
//   "close midi"  silences the tune and closes the file
// Each returns the player's result (0 on success); any other string is UnknownCommand.
class TuneCommands
{
public:
    // Past the player's own results.
    static constexpr int UnknownCommand = 100;

    explicit TuneCommands(TunePlayer &player) : player_(player) { }

    int send(const QString &command);
    // Why the last command failed.
    QString lastError() const;

private:
    TunePlayer &player_;
    QString unknown_;
};

} // namespace kalidon::midi
