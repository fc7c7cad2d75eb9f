#include "keys_down.h"

#include "x11_connection.h"

namespace ostracalc::platform {

std::optional<KeysDown> ReadKeysDown() {
    // Off X11 (on Wayland) there is no connection and nothing to ask.
    xcb_connection_t* connection = x11::Connection();
    if (!connection) return std::nullopt;
    const x11::Reply<xcb_query_keymap_reply_t> reply(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!reply) return std::nullopt;
    KeysDown keys;
    for (std::size_t keycode = 0; keycode < 256; ++keycode) {
        keys[keycode] = (reply->keys[keycode / 8] >> (keycode % 8)) & 1;
    }
    return keys;
}

}  // namespace ostracalc::platform
