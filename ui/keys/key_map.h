#pragma once

#include <QtGlobal>

#include "keyboard_map.h"

class QKeyEvent;

namespace ostracalc {

// The fields of a key event that decide which physical key it was.
struct KeyFields {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;  // X11, Wayland: xkb keycode; Windows: scan code
    // X11, Wayland: keysym as typed. Windows: the message's wParam, the
    // virtual-key code of a key message, or the character of a character
    // message (FromCharacterMessage).
    quint32 nativeVirtualKey = 0;
    // X11: the core state mask, group in bits 13-14; Wayland: the xkb
    // modifier mask (Shift in bit 0 as on X11), no group
    quint32 nativeModifiers = 0;
    // X11, Wayland: what the keyboard map puts on the key, whatever the
    // modifiers. Empty where no keyboard map could be read.
    platform::KeymapKey keymap;
    enum class Platform { Other, X11, Wayland, Windows } platform = Platform::Other;
};

// Windows: a character message that Qt did not take together with its
// key-down (the second of the two characters a dead key and a digit make on
// German or French layouts, a character typed as an Alt+keypad code, one that
// another program posts) comes as a press and a release of no key, Qt's key
// 0, the character in nativeVirtualKey. No key went down or up. (Qt also
// names 0 a key it has no name for; none of those is in the key table, and
// no control takes a key 0.)
bool FromCharacterMessage(const KeyFields& fields);

// The virtual-key code of the physical key, regardless of Shift, Ctrl and Caps
// Lock (Shift+8 is still 56). Keypad digits give 96..105 only with Num Lock on.
// 0 when the key has none that matters, or there was no key.
int VirtualKeyFor(const KeyFields& fields);

// The event's own fields; keymap stays empty.
KeyFields KeyFieldsOf(const QKeyEvent& event);

// Fills keymap from the system's keyboard map (on Wayland a round trip
// to the compositor): only for a release that is routed, not for every event
// the hook sees.
void ReadKeymapKeysyms(KeyFields& fields);

}  // namespace ostracalc
