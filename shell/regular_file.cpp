#include "shell/regular_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace kalidon {

namespace {

using Status = RegularFileRead::Status;

RegularFileRead Failed(Status status, int error = 0)
{
    RegularFileRead result;
    result.status = status;
    if (error == EACCES || error == EPERM)
        result.reason = QStringLiteral("אין הרשאה לקרוא את הקובץ");
    else if (error != 0)
        result.reason = QString::fromLocal8Bit(std::strerror(error));
    return result;
}

// What stat() says about the file, before anything opens it.
using FileStatus = struct stat;

Status Judge(const FileStatus &info, qint64 maxBytes)
{
    if (!S_ISREG(info.st_mode))
        return Status::NotAFile;
    if (info.st_size > maxBytes)
        return Status::TooLarge;
    return Status::Read;
}

// Opens a regular file of at most maxBytes for reading without blocking: its descriptor, or
// -1 with the failure in `failed`. `info` describes the open file.
int OpenRegular(const QString &path, qint64 maxBytes, FileStatus &info, RegularFileRead &failed)
{
    if (path.isEmpty()) {
        failed = Failed(Status::Missing);
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0) {
        failed = Failed(
                errno == ENOENT || errno == ENOTDIR ? Status::Missing : Status::Unreadable, errno);
        return -1;
    }
    if (const Status judged = Judge(info, maxBytes); judged != Status::Read) {
        failed = Failed(judged);
        return -1;
    }
    // The name may have been swapped for a pipe since: opening without blocking and asking
    // the open file again closes that gap.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        failed = Failed(errno == ENOENT ? Status::Missing : Status::Unreadable, errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        failed = Failed(Status::Unreadable, errno);
        ::close(fd);
        return -1;
    }
    if (const Status judged = Judge(info, maxBytes); judged != Status::Read) {
        failed = Failed(judged);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

RegularFileRead ReadRegularFile(const QString &path, qint64 maxBytes)
{
    FileStatus info{};
    RegularFileRead result;
    const int fd = OpenRegular(path, maxBytes, info, result);
    if (fd < 0)
        return result;
    result.status = Status::Read;
    // One byte more than allowed tells a file that grew past the limit.
    result.bytes.resize(static_cast<qsizetype>(std::min<qint64>(info.st_size, maxBytes)) + 1);
    qsizetype got = 0;
    while (got < result.bytes.size()) {
        const ssize_t n = ::read(
                fd, result.bytes.data() + got, static_cast<std::size_t>(result.bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            const QByteArray before = result.bytes.left(got);
            result = Failed(Status::Unreadable, error);
            result.bytes = before;
            break;
        }
        if (n == 0)
            break;
        got += n;
        if (got == result.bytes.size() && got <= maxBytes)
            result.bytes.resize(std::min<qsizetype>(got * 2, maxBytes + 1));
    }
    if (result.ok()) {
        if (got > maxBytes)
            result = Failed(Status::TooLarge);
        else
            result.bytes.truncate(got);
    }
    ::close(fd);
    return result;
}

RegularFileRead ProbeRegularFile(const QString &path)
{
    FileStatus info{};
    RegularFileRead result;
    const int fd = OpenRegular(path, std::numeric_limits<qint64>::max(), info, result);
    if (fd < 0)
        return result;
    ::close(fd);
    result.status = Status::Read;
    return result;
}

// Qt 6.4's QSaveFile::commit() closes without looking at what its last flush did, so a
// full disk would swap a cut-off file in for the old one. Flushing first catches that; an
// uncommitted QSaveFile throws its temporary file away.
bool WriteWhole(QSaveFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size() && file.flush() && file.commit();
}

bool InstallShippedFile(const QString &programFolder,
        const QString &dataFolder,
        const QString &name,
        qint64 maxBytes)
{
    if (programFolder.isEmpty())
        return false;
    const QString target = QDir(programFolder).filePath(name);
    // Whatever holds the name, a pipe included, is neither opened nor replaced.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink())
        return true;
    const RegularFileRead source = ReadRegularFile(QDir(dataFolder).filePath(name), maxBytes);
    if (!source.ok())
        return false;
    QSaveFile copy(target);
    return copy.open(QIODevice::WriteOnly) && WriteWhole(copy, source.bytes);
}

} // namespace kalidon
