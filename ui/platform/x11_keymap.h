#pragma once

struct xkb_keymap;

namespace ostracalc::x11 {

// The X server's keyboard map, read once and again after the server says it
// changed. Null off X11, or when the map cannot be read.
xkb_keymap* ServerKeymap();

}  // namespace ostracalc::x11
