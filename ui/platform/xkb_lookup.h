#pragma once

#include <QtGlobal>

#include "keyboard_map.h"

struct xkb_keymap;

// Lookups in an xkbcommon keyboard map, the form in which both the X server
// and a Wayland compositor describe the keyboard.
namespace ostracalc::xkb {

// What the map puts on a key, whatever the modifiers, for an event typed in
// `layout` (KeymapKey says what). Zeros without a map.
platform::KeymapKey KeymapKeysyms(xkb_keymap* keymap, quint32 keycode, quint32 layout);

// The first layout in which the key carries `keysym` at some level: the
// layout that was active when the key typed it. 0 if none does.
quint32 LayoutTyping(xkb_keymap* keymap, quint32 keycode, quint32 keysym);

}  // namespace ostracalc::xkb
