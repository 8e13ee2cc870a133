#pragma once

#include <QByteArray>
#include <QStringList>

#include <functional>

namespace kalidon {

// The Qt platform Kalidon asks for when the user named none, or empty to leave Qt's choice.
// In a Wayland session that has XWayland it is "xcb": the organ places its board, its mixer
// and its minimise slide relative to itself, which Wayland does not let a program do.
// QT_QPA_PLATFORM, or -platform / --platform on the command line, always wins.
QByteArray defaultPlatform(
        const std::function<QByteArray(const char *)> &environment, const QStringList &arguments);

} // namespace kalidon
