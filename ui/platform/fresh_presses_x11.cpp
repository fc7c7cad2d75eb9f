#include "fresh_presses.h"

// xcb's XKB header names a field `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "x11_connection.h"

namespace ostracalc::platform {

// The X server marks no press as fresh or repeated: no message is noted,
// and no press reads as fresh. With detectable auto-repeat a key the hook
// holds as down is repeating.
FreshPresses::FreshPresses() = default;
FreshPresses::~FreshPresses() = default;
bool FreshPresses::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

void RequestDetectableAutoRepeat() {
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return;
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return;
    // Neither answer is waited for: each wait would be a round trip to the
    // server before the window can appear, and the answers say nothing the
    // program acts on. The server takes requests in order, so both are in
    // effect before any key event of the window. (Qt has already enabled XKB on
    // its connection; asking again costs nothing.)
    xcb_discard_reply(connection,
                      xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION).sequence);
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(connection,
                      xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0).sequence);
}

}  // namespace ostracalc::platform
