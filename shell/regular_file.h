#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

namespace kalidon {

// A small file the user may have put anything in place of: a pipe, a device or a huge
// file must neither block the window nor eat the memory. Only a regular file of at most
// maxBytes is read, and a pipe or device is never opened.
struct RegularFileRead
{
    enum class Status {
        Read,
        Missing,
        NotAFile, // a folder, pipe, socket or device
        TooLarge,
        Unreadable, // no permission, or the read failed part way
    };

    Status status = Status::Missing;
    // The whole file when Read; what came before the failure when a read broke off.
    QByteArray bytes;
    // The system's reason when Unreadable.
    QString reason;

    bool ok() const { return status == Status::Read; }
};

RegularFileRead ReadRegularFile(const QString &path, qint64 maxBytes);

// Whether a regular file of any size opens for reading, without reading it: Read with no
// bytes, or why not.
RegularFileRead ProbeRegularFile(const QString &path);

// Writes the whole file through its QSaveFile and commits it; false leaves the old file.
bool WriteWhole(QSaveFile &file, const QByteArray &bytes);

// Puts a copy of a shipped file (at most maxBytes) into the program folder, unless something
// of that name is there already: whatever the user keeps there is theirs and stays.
bool InstallShippedFile(const QString &programFolder,
        const QString &dataFolder,
        const QString &name,
        qint64 maxBytes);

} // namespace kalidon
