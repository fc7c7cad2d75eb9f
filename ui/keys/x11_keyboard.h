#pragma once

#include <QtGlobal>
#include <array>

struct xkb_keymap;

namespace ostracalc::x11 {

// What the keyboard map of the X server this program is connected to puts on
// a key: levels 1 and 2 of `group`, then levels 1 and 2 of the first group.
// Zeros when the program is not on X11 or the map cannot be read.
std::array<quint32, 4> KeymapKeysyms(quint32 keycode, quint32 group);

#ifdef OSTRACALC_HAVE_XKB
// The same lookup in a given keyboard map.
std::array<quint32, 4> KeymapKeysyms(xkb_keymap* keymap, quint32 keycode, quint32 group);
#endif

}  // namespace ostracalc::x11
