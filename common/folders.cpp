#include "common/folders.h"

#include <QDir>
#include <QFileInfo>

namespace kalidon {

QString Folders::find(const QString &relative) const
{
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
    const QString fromEnv = qEnvironmentVariable("KALIDON_DATA_DIR");
    if (!fromEnv.isEmpty())
        return fromEnv;
    for (const char *candidate : {KALIDON_INSTALLED_DATA_DIR, KALIDON_SOURCE_DATA_DIR}) {
        const QString path = QString::fromUtf8(candidate);
        if (QFileInfo(path).isDir())
            return path;
    }
    return QString::fromUtf8(KALIDON_SOURCE_DATA_DIR);
}

} // namespace kalidon
