/*
 * Looks up shipped or user files in the two folders a Folders holds, and works out where the
 * shipped data folder is.
 */
#include "common/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kalidon {

QString Folders::find(const QString &relative) const
{
    // The program folder is tried before the data folder, and an empty folder is skipped. Only a
    // regular file counts, so a directory with that name is passed over.
    for (const QString &folder : {program, data}) {
        if (folder.isEmpty())
            continue;
        const QString path = QDir(folder).filePath(relative);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

QString Folders::locateData()
{
    // A non-empty KALIDON_DATA_DIR wins over everything else. It is made absolute, so it works
    // from any working directory.
    const QString fromEnv = qEnvironmentVariable("KALIDON_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir(fromEnv).absolutePath();
    // Found from the program itself, so an install to any prefix works.
    if (QCoreApplication::instance()) {
        // applicationDirPath needs an application object, which is why this step only runs when
        // one exists.
        const QString installed =
                QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                        .filePath(QStringLiteral(KALIDON_DATA_FROM_PROGRAM)));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    // This last fallback is returned without checking that it exists.
    return QString::fromUtf8(KALIDON_SOURCE_DATA_DIR);
}

} // namespace kalidon
