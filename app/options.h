#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kalidon {

struct Options
{
    QString soundFont;
    QString programFolder;
    QString audioFile;
    QStringList synthSettings;
};

// Parses the command line. Prints help, the version or an error and returns the exit code
// when the program should not start.
std::optional<int> parseOptions(const QStringList &arguments, Options &options);

} // namespace kalidon
