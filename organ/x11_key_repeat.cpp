/*
 * Asks the X server, through XKB, to report a held key's auto-repeat without synthetic releases,
 * and answers whether the server granted it. Without XCB XKB support, or on any platform but xcb,
 * it answers false.
 */
#include "organ/key_repeat.h"

#include <QGuiApplication>

#ifdef KALIDON_HAVE_XCB_XKB
// The XKB header names a field "explicit", which C++ reserves.
#    define explicit explicit_
#    include <xcb/xkb.h>
#    undef explicit

#    include <cstdlib>
#endif

namespace kalidon {

#ifdef KALIDON_HAVE_XCB_XKB
bool requestDetectableAutoRepeat()
{
    // Only the xcb platform has an X connection to ask.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    // A request to an extension the server lacks would close the connection.
    const xcb_query_extension_reply_t *xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present)
        return false;
    auto *use = xcb_xkb_use_extension_reply(connection,
            xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION),
            nullptr);
    // The server must accept the library's XKB version before any other XKB request is sent.
    const bool usable = use && use->supported;
    // xcb replies are allocated for the caller to free; freeing a null reply does nothing.
    std::free(use);
    if (!usable)
        return false;
    constexpr uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    auto *flags = xcb_xkb_per_client_flags_reply(connection,
            xcb_xkb_per_client_flags(
                    connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0),
            nullptr);
    // Granted only when the server both supports the flag and reports it as now set.
    const bool granted = flags && (flags->supported & detectable) && (flags->value & detectable);
    std::free(flags);
    return granted;
}
#else
bool requestDetectableAutoRepeat()
{
    return false;
}
#endif

} // namespace kalidon
