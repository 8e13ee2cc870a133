/*
 * Picks the Qt platform to force at start-up: empty when QT_QPA_PLATFORM or a -platform option
 * already names one, "xcb" in a Wayland session that also has an X display, else empty.
 */
#include "display_server.h"

namespace kalidon {

QByteArray defaultPlatform(
        const std::function<QByteArray(const char *)> &environment, const QStringList &arguments)
{
    if (!environment("QT_QPA_PLATFORM").isEmpty())
        return {};
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("-platform") || argument == QLatin1String("--platform")
                || argument.startsWith(QLatin1String("-platform="))
                || argument.startsWith(QLatin1String("--platform=")))
            return {};
    }
    const bool wayland = !environment("WAYLAND_DISPLAY").isEmpty()
            || environment("XDG_SESSION_TYPE") == "wayland";
    // With no DISPLAY there is no X server to reach, so Qt keeps its own choice.
    if (wayland && !environment("DISPLAY").isEmpty())
        return "xcb";
    return {};
}

} // namespace kalidon
