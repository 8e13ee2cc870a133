#pragma once

#include <QString>

namespace kalidon {

// Where the program reads and writes. The program folder holds the user's files (the working
// recording, notes files, skin pictures); the data folder holds what Kalidon ships (tunes,
// the default notes file, the read-me). A file is looked for in the program folder first.
struct Folders
{
    QString program;
    QString data;

    // The first existing file of that name (relative, e.g. "effect/1mid.mid"), program folder
    // first; empty when neither has it.
    QString find(const QString &relative) const;
    // The shipped data folder: $KALIDON_DATA_DIR, then the installed one beside the program
    // (share/kalidon beside bin/), then the source tree.
    static QString locateData();
};

} // namespace kalidon
