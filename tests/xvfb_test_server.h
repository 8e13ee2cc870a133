#pragma once

// An X server of the test's own (Xvfb on a display it picks itself, with XTest), for tests
// whose fault lives in how a real X server behaves. Such a test runs on the xcb platform
// whatever QT_QPA_PLATFORM says, and is skipped (exit code 77) where no Xvfb can start.

#include "child_process.h"

#include <QApplication>
#include <QTest>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace kalidon::testing {

class Xvfb
{
public:
    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH".
    explicit Xvfb(const char *screen = "1024x768x24")
    {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = startChild([&] {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten",
                    "tcp", static_cast<char *>(nullptr));
        });
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            return;
        }
        // Xvfb writes its display number once it accepts clients; a slow machine gets time.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 60000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty())
            display_ = ":" + number;
    }

    ~Xvfb() { stopChild(pid_); }

    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;

    const std::string &display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The whole start of such a test (KALIDON_TEST_FUNCTION): starts the server, makes it the
// application's display and runs Test, constructed with a connection of its own for XTest.
// what names what is not tried when the test is skipped; screen is the server's screen.
template <typename Test>
int runOnOwnXServer(int argc, char **argv, const char *what, const char *screen = "1024x768x24")
{
    Xvfb server(screen);
    if (server.display().empty()) {
        std::fprintf(stderr, "SKIP: Xvfb could not start, so %s not tried\n", what);
        return skippedExitCode;
    }
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    Display *x = XOpenDisplay(server.display().c_str());
    if (!x) {
        std::fprintf(stderr, "SKIP: cannot connect to Xvfb on %s\n", server.display().c_str());
        return skippedExitCode;
    }
    int event, error, major = 1, minor = 0;
    if (!XTestQueryExtension(x, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "SKIP: this Xvfb has no XTest\n");
        XCloseDisplay(x);
        return skippedExitCode;
    }
    int result = 1;
    {
        QApplication app(argc, argv);
        Test test(x);
        result = QTest::qExec(&test, argc, argv);
    }
    XCloseDisplay(x);
    return result;
}

} // namespace kalidon::testing
