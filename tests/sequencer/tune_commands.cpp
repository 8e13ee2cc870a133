/*
 * Turns the fixed command strings of a sequencer device into TunePlayer calls and returns their
 * result codes. Any other text returns UnknownCommand with its own message, which lastError
 * reports ahead of the player's.
 */
#include "tune_commands.h"

#include "midi/tune_player.h"

namespace kalidon::midi {

int TuneCommands::send(const QString &command)
{
    // Cleared first, so an earlier unknown command cannot hide the player's later errors.
    unknown_.clear();
    static const QString openPrefix = QStringLiteral("open sequencer!");
    static const QString openSuffix = QStringLiteral(" alias midi");
    if (command == u"play midi")
        return player_.play();
    if (command == u"stop midi")
        return player_.stop();
    if (command == u"close midi")
        return player_.close();
    // The size test demands at least one character of path; "open sequencer! alias midi" is
    // exactly prefix plus suffix and counts as unknown.
    if (command.size() > openPrefix.size() + openSuffix.size() && command.startsWith(openPrefix)
            && command.endsWith(openSuffix))
        return player_.open(command.mid(
                openPrefix.size(), command.size() - openPrefix.size() - openSuffix.size()));
    unknown_ = QStringLiteral("unknown sequencer command: \"%1\"").arg(command);
    return UnknownCommand;
}

QString TuneCommands::lastError() const
{
    return unknown_.isEmpty() ? player_.lastError() : unknown_;
}

} // namespace kalidon::midi
