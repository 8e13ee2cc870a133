#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kalidon {

struct Options
{
    // Paths are absolute: relative ones are taken from the folder the user started in.
    QString soundFont;
    QString programFolder;
    QString audioFile;
    QStringList synthSettings;
    // The MIDI input to play from in this run, as the advanced options list it.
    QString midiIn;
    // The size of the windows in this run, in percent (set at start-up from the settings).
    int displaySize = 100;
};

// The command line as the program was given it, before the application object exists.
QStringList argumentsOf(int argc, char **argv);

// Parses the command line, program name first. Prints help, the version or an error and
// returns the exit code when the program should not start. Needs no application object, so
// it works without a display; Qt's own options (-platform, -style, -display ...) are let
// through for the application object. Relative paths are resolved against startFolder.
std::optional<int> parseOptions(
        const QStringList &arguments, Options &options, const QString &startFolder);

} // namespace kalidon
