#include "shell/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace kalidon {

InstanceLock::InstanceLock() = default;

InstanceLock::~InstanceLock() = default;

QString InstanceLock::userRuntimeFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

InstanceLock::Outcome InstanceLock::lockOne(const QString &folder, std::unique_ptr<QLockFile> &lock)
{
    if (folder.isEmpty())
        return Outcome::Unusable;
    const QString path = QDir(folder).filePath(QString::fromLatin1(fileName));
    // QLockFile reads a lock it finds, and a pipe in its place would block that for ever;
    // a name that holds no regular file is no lock of ours.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISREG(info.st_mode))
        return Outcome::Unusable;
    lock = std::make_unique<QLockFile>(path);
    // Never by age: a program that has run for days still holds its lock. A lock is stale
    // only when the process it names is gone or is another program, which QLockFile checks
    // by its process id.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return Outcome::Locked;
    const QLockFile::LockError error = lock->error();
    if (error == QLockFile::LockFailedError) {
        heldPath_ = path;
        QString host, app;
        if (!lock->getLockInfo(&holderPid_, &host, &app))
            holderPid_ = 0;
    }
    lock.reset();
    return error == QLockFile::LockFailedError ? Outcome::Held : Outcome::Unusable;
}

bool InstanceLock::acquire(const QString &runtimeFolder, const QString &programFolder)
{
    heldPath_.clear();
    holderPid_ = 0;
    if (lockOne(runtimeFolder, userLock_) == Outcome::Held)
        return false;
    // The same folder given twice (a runtime folder used as the program folder) is one lock.
    if (userLock_ && QDir(runtimeFolder) == QDir(programFolder))
        return true;
    if (lockOne(programFolder, programLock_) == Outcome::Held) {
        userLock_.reset();
        return false;
    }
    return true;
}

} // namespace kalidon
