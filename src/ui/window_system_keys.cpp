// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_system_keys.h"

#include <QGuiApplication>

#ifdef BEUGUNG_HAVE_XCB
#include <cstdlib>
#include <xcb/xcb.h>
#endif

namespace beugung {

// Looks up one key's bit in the X server's key map, and gives no answer without an X connection or
// a reply.
std::optional<bool> windowSystemHoldsKey(quint32 nativeScanCode)
{
#if defined(BEUGUNG_HAVE_XCB) && QT_CONFIG(xcb)
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A code above 255 would read past the map's 32 bytes.
    if (!x11 || nativeScanCode == 0 || nativeScanCode > 255)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    xcb_query_keymap_reply_t *keymap =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keymap)
        return std::nullopt;
    // Eight codes per byte, lowest bit first: code 38 is bit 6 of byte 4.
    const bool down = (keymap->keys[nativeScanCode / 8] >> (nativeScanCode % 8)) & 1;
    // The caller owns the reply.
    std::free(keymap);
    return down;
#else
    Q_UNUSED(nativeScanCode);
    return std::nullopt;
#endif
}

} // namespace beugung
