#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace kalidon {

// Keeps a second Kalidon from starting. One lock is the user's (in the runtime folder); the
// other sits in the program folder, so two programs never write the same recording even
// when they were started with different runtime folders or settings.
// A lock left by a program that crashed is taken over at once.
class InstanceLock
{
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    static constexpr const char *fileName = "kalidon.lock";

    // Takes both locks; false when a running program holds either (then neither is held).
    // An empty folder, or one where no lock can be made (read-only, say), is passed over:
    // a program that cannot write there cannot spoil another's files there either.
    bool acquire(const QString &runtimeFolder, const QString &programFolder);

    // After a refusal: the lock file that is held and the process holding it (0 if unknown).
    QString heldLockPath() const { return heldPath_; }

    qint64 holderPid() const { return holderPid_; }

    // The per-user folder for the first lock; empty when the system has none.
    static QString userRuntimeFolder();

private:
    enum class Outcome { Locked, Held, Unusable };
    Outcome lockOne(const QString &folder, std::unique_ptr<QLockFile> &lock);

    std::unique_ptr<QLockFile> userLock_;
    std::unique_ptr<QLockFile> programLock_;
    QString heldPath_;
    qint64 holderPid_ = 0;
};

} // namespace kalidon
