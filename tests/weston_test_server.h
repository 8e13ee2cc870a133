#pragma once

// A Wayland compositor of the test's own: weston, headless, with XWayland and its
// screenshooter, for tests whose fault lives in how a real compositor shows our windows. The
// test runs its application natively on it or through its XWayland, and is skipped (exit
// code 77) where weston, XWayland or Qt's Wayland plugin is missing.

#include "child_process.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace kalidon::testing {

class Weston
{
public:
    Weston()
    {
        char folder[] = "/tmp/kalidon-weston-XXXXXX";
        if (!mkdtemp(folder))
            return;
        folder_ = folder;
        chmod(folder, 0700);
        const std::string log = "--log=" + folder_ + "/weston.log";
        pid_ = startChild([&] {
            setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
            execlp("weston", "weston", "--backend=headless-backend.so", "--socket=kalidon-test",
                    "--width=1400", "--height=900", "--use-pixman", "--xwayland", "--idle-time=0",
                    "--debug", log.c_str(), static_cast<char *>(nullptr));
        });
        // The socket first, then the line naming XWayland's display; a slow machine gets time.
        for (int i = 0; i < 600 && display_.isEmpty(); ++i) {
            QThread::msleep(100);
            QFile f(QString::fromStdString(folder_ + "/weston.log"));
            if (!QFileInfo::exists(QString::fromStdString(folder_ + "/kalidon-test"))
                    || !f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = f.readAll();
            const QByteArray mark = "xserver listening on display ";
            const qsizetype at = text.indexOf(mark);
            if (at >= 0)
                display_ = QString::fromLatin1(
                        text.mid(at + mark.size()).split('\n').first().trimmed());
        }
    }

    ~Weston()
    {
        stopChild(pid_);
        if (!folder_.empty())
            QDir(QString::fromStdString(folder_)).removeRecursively();
    }

    Weston(const Weston &) = delete;
    Weston &operator=(const Weston &) = delete;

    bool ready() const { return !display_.isEmpty(); }

    // Makes this compositor the one this process and its children use.
    void enter() const
    {
        setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
        setenv("WAYLAND_DISPLAY", "kalidon-test", 1);
        setenv("DISPLAY", display_.toLocal8Bit().constData(), 1);
    }

    // The whole output as the compositor shows it now.
    QImage screenshot() const
    {
        const QDir folder(QString::fromStdString(folder_));
        QProcess shooter;
        shooter.setWorkingDirectory(folder.path());
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        if (!shooter.waitForFinished(30000))
            return {};
        const QStringList shots =
                folder.entryList({QStringLiteral("wayland-screenshot*.png")}, QDir::Files);
        if (shots.isEmpty())
            return {};
        QImage shot(folder.filePath(shots.first()));
        for (const QString &name : shots)
            QFile::remove(folder.filePath(name));
        return shot.convertToFormat(QImage::Format_RGB32);
    }

private:
    pid_t pid_ = -1;
    std::string folder_;
    QString display_;
};

// The whole start of such a test (KALIDON_TEST_FUNCTION): starts the compositor, makes it
// the application's, on platform ("wayland" or "xcb" through XWayland), and runs Test,
// constructed with it.
template <typename Test>
int runInWeston(int argc, char **argv, const char *platform)
{
    for (const char *program : {"weston", "Xwayland", "weston-screenshooter"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            std::fprintf(stderr, "SKIP: no %s here\n", program);
            return skippedExitCode;
        }
    }
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath)
            + QStringLiteral("/platforms/libqwayland-generic.so");
    if (std::string(platform) == "wayland" && !QFileInfo::exists(plugin)) {
        std::fprintf(stderr, "SKIP: no Qt Wayland plugin (%s)\n", qPrintable(plugin));
        return skippedExitCode;
    }
    Weston weston;
    if (!weston.ready()) {
        std::fprintf(stderr, "SKIP: weston could not start\n");
        return skippedExitCode;
    }
    weston.enter();
    setenv("QT_QPA_PLATFORM", platform, 1);
    QApplication app(argc, argv);
    Test test(weston);
    return QTest::qExec(&test, argc, argv);
}

} // namespace kalidon::testing
