#pragma once

struct xkb_keymap;

namespace ostracalc::wayland {

// The Wayland compositor's keyboard map as it is now (a round trip to the
// compositor). Null off Wayland, or when the map cannot be had.
xkb_keymap* CompositorKeymap();

}  // namespace ostracalc::wayland
