#include "shell/settings_store.h"

#include "common/shown_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace kalidon {

namespace {

// Whether the name holds something other than a regular file. Missing is fine: QSettings
// makes it when there is something to keep.
bool holdsOtherThanAFile(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode);
}

// A name under /dev/null can never be made: QSettings reads nothing from it and fails every
// write, so what is set stays in memory for the run.
const QString inMemoryOnly = QStringLiteral("/dev/null/kalidon-settings.conf");

} // namespace

QString UserSettingsFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QStringLiteral("%1/%2.conf")
                              .arg(QCoreApplication::organizationName(),
                                      QCoreApplication::applicationName()));
}

SettingsStore OpenSettings(const QString &fileName)
{
    const QString file = fileName.isEmpty() ? UserSettingsFile() : fileName;
    SettingsStore store;
    // QSettings takes a lock file beside it for each write, and reads what holds that name.
    for (const QString &path : {file, file + QStringLiteral(".lock")}) {
        if (!holdsOtherThanAFile(path))
            continue;
        store.problem = QStringLiteral("במקום קובץ ההגדרות %1 יש משהו שאינו קובץ רגיל (תיקייה, "
                                       "צינור או התקן), ולכן הוא לא נקרא. קלידון פועל בהגדרות "
                                       "הרגילות, ומה שייבחר בהפעלה זו לא יישמר.")
                                .arg(shownPath(path));
        store.terminalProblem = QStringLiteral("the settings file %1 is not a regular file; "
                                               "using the defaults, and saving nothing this run")
                                        .arg(path);
        store.settings = std::make_unique<QSettings>(inMemoryOnly, QSettings::IniFormat);
        return store;
    }
    store.settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    return store;
}

} // namespace kalidon
