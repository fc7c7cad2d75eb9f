#pragma once

#include <QtGlobal>
#include <array>

// What the key routing asks of the Wayland compositor. Off Wayland (or built
// without wayland-client and xkbcommon) it answers that it knows nothing.
namespace ostracalc::wayland {

// What the compositor's keyboard map puts on a key: levels 1 and 2 of the
// layout in which the key typed `typedKeysym`, then levels 1 and 2 of the
// first layout. Zeros when the map cannot be had.
std::array<quint32, 4> KeymapKeysyms(quint32 keycode, quint32 typedKeysym);

}  // namespace ostracalc::wayland
