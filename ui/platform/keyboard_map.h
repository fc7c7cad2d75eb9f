#pragma once

#include <QtGlobal>
#include <array>

namespace ostracalc::platform {

// What the window system's keyboard map puts on the key with the xkb
// `keycode`, whatever the modifiers: levels 1 and 2 of the layout the key was
// typed in, then levels 1 and 2 of the first layout. The layout is the group
// in `nativeModifiers` on X11; on Wayland, whose key events do not carry it,
// the first layout in which the key carries `typedKeysym`. Zeros where the
// system keeps no xkb keyboard map, or it cannot be read.
std::array<quint32, 4> KeymapKeysyms(quint32 keycode, quint32 nativeModifiers, quint32 typedKeysym);

}  // namespace ostracalc::platform
