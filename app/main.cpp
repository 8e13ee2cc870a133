// Kalidon: one organ per user. It shows its splash at once, builds the organ meanwhile and
// shows it when the splash's time is up.
#include "common/folders.h"
#include "display_server.h"
#include "options.h"
#include "program.h"
#include "quit_signals.h"
#include "shell/already_running_window.h"
#include "shell/display_size.h"
#include "shell/front_door.h"
#include "shell/instance_lock.h"
#include "shell/kalidon_icon.h"
#include "shell/look.h"
#include "shell/qt_hebrew.h"
#include "shell/settings_store.h"
#include "shell/splash_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    // Before the application object: --help works with no display, and relative paths are
    // taken from the folder the user started in.
    kalidon::Options options;
    if (const auto exitCode = kalidon::parseOptions(
                kalidon::argumentsOf(argc, argv), options, QDir::currentPath()))
        return *exitCode;

    // Kalidon never starts a JACK server: libjack (FluidSynth's JACK driver, the port lists)
    // would otherwise start one from the user's settings, or wait seconds for it. Set before
    // any thread can read the environment.
    qputenv("JACK_NO_START_SERVER", "1");
    const QByteArray platform = kalidon::defaultPlatform(
            [](const char *name) {
                return qgetenv(name);
            },
            kalidon::argumentsOf(argc, argv));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    QApplication::setOrganizationName(QStringLiteral("Kalidon"));
    QApplication::setApplicationName(QStringLiteral("Kalidon"));
    // Qt sizes windows by a factor it reads once, as the application object is made.
    const QByteArray userFactor = qgetenv("QT_SCALE_FACTOR");
    const auto useSize = [&userFactor](int percent) {
        const QByteArray factor = kalidon::ScaleFactorFor(percent, userFactor);
        if (!factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor);
    };
    // Once read, the user's own again: a browser or an editor Kalidon opens is not enlarged.
    const auto userSize = [&userFactor] {
        if (userFactor.isEmpty())
            qunsetenv("QT_SCALE_FACTOR");
        else
            qputenv("QT_SCALE_FACTOR", userFactor);
    };
    options.displaySize = kalidon::LoadDisplaySize(*kalidon::OpenSettings().settings);
    useSize(options.displaySize);
    // The application object takes Qt's own options out of argv; a second one needs them too.
    int secondArgc = argc;
    std::vector<char *> secondArgv(argv, argv + argc + 1);
    auto app = std::make_unique<QApplication>(argc, argv);
    if (const QScreen *screen = QGuiApplication::primaryScreen(); screen) {
        // A size too big for this screen (another screen than the one it was chosen on) gives
        // way to the largest that fits, so the organ never starts partly off the screen.
        const int fits = kalidon::FittingDisplaySize(
                options.displaySize, options.displaySize, screen->availableGeometry().size());
        if (fits != options.displaySize) {
            std::fprintf(stderr, "kalidon: the windows at %d%% do not fit the screen; %d%%\n",
                    options.displaySize, fits);
            app.reset();
            userSize();
            options.displaySize = fits;
            useSize(fits);
            app = std::make_unique<QApplication>(secondArgc, secondArgv.data());
        }
    }
    userSize();
    QApplication::setApplicationVersion(QStringLiteral(KALIDON_VERSION));
    // Wayland takes the windows' icon from the desktop entry of this name.
    QApplication::setDesktopFileName(QStringLiteral("il.co.kalidon.Kalidon"));
    QApplication::setLayoutDirection(Qt::RightToLeft);
    kalidon::UseKalidonLook(*app);
    kalidon::InstallQtHebrew(*app);
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(kalidon::DrawProgramIcon())));

    std::unique_ptr<kalidon::Program> program;
    bool endedEarly = false;
    kalidon::HandleQuitSignals(*app, [&program, &endedEarly] {
        if (program) {
            program->powerOff();
            return;
        }
        // Before the event loop runs (while the splash comes up) exit() would be forgotten.
        endedEarly = true;
        QCoreApplication::exit(0);
    });
    kalidon::Folders folders;
    // Before the working folder changes: $KALIDON_DATA_DIR may be relative.
    folders.data = kalidon::Folders::locateData();
    folders.program = kalidon::MakeProgramFolder(options.programFolder);

    // Held until the very end, after every file is written.
    kalidon::InstanceLock lock;
    const QString runtimeFolder = kalidon::InstanceLock::userRuntimeFolder();
    const QString frontDoorPath = kalidon::FrontDoor::pathIn(runtimeFolder);
    if (!lock.acquire(runtimeFolder, folders.program)) {
        std::fprintf(stderr, "kalidon: already running (process %lld holds %s)\n",
                static_cast<long long>(lock.holderPid()), qPrintable(lock.heldLockPath()));
        // Where the desktop has no notification area there is no icon to point at: the
        // running organ is asked to come forward instead.
        using Where = kalidon::AlreadyRunningWindow::Where;
        Where where = Where::TrayIcon;
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            where = kalidon::FrontDoor::knock(frontDoorPath) ? Where::BroughtToFront
                                                             : Where::OnScreen;
        kalidon::AlreadyRunningWindow refusal(where);
        refusal.exec();
        return 0;
    }
    kalidon::FrontDoor frontDoor;
    frontDoor.open(frontDoorPath);

    QPointer<kalidon::SplashWindow> splash = new kalidon::SplashWindow;
    splash->showAtOnce();
    program = std::make_unique<kalidon::Program>(options, folders);
    program->showOrganAfter(*splash);
    QObject::connect(&frontDoor, &kalidon::FrontDoor::knocked, [&program] {
        if (program)
            program->tray().bringToFront();
    });
    const int result = endedEarly ? 0 : QApplication::exec();
    delete splash;
    program->shutDown();
    program.reset();
    return result;
}
