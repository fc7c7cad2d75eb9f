#pragma once

#include <QtGlobal>

#include "keyboard_map.h"

class QKeyEvent;

namespace ostracalc {

// The fields of a key event that decide which physical key it was.
struct KeyFields {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;    // X11, Wayland: xkb keycode; Windows: scan code
    quint32 nativeVirtualKey = 0;  // X11, Wayland: keysym as typed; Windows: virtual-key code
    // X11: the core state mask, group in bits 13-14; Wayland: the xkb
    // modifier mask (Shift in bit 0 as on X11), no group
    quint32 nativeModifiers = 0;
    // X11, Wayland: what the keyboard map puts on the key, whatever the
    // modifiers. Empty where no keyboard map could be read.
    platform::KeymapKey keymap;
    enum class Platform { Other, X11, Wayland, Windows } platform = Platform::Other;
};

// The virtual-key code of the physical key, regardless of Shift, Ctrl and Caps
// Lock (Shift+8 is still 56). Keypad digits give 96..105 only with Num Lock on.
// 0 when the key has none that matters.
int VirtualKeyFor(const KeyFields& fields);

// The event's own fields; keymap stays empty.
KeyFields KeyFieldsOf(const QKeyEvent& event);

// Fills keymap from the system's keyboard map (on Wayland a round trip
// to the compositor): only for a release that is routed, not for every event
// the hook sees.
void ReadKeymapKeysyms(KeyFields& fields);

}  // namespace ostracalc
