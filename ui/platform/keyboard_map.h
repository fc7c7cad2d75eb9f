#pragma once

#include <QtGlobal>
#include <array>

namespace ostracalc::platform {

// What the keyboard map says of one key, whatever the modifiers: enough to
// name it the way Windows would for the layout in use. Zeros where there is
// nothing (or no keyboard map could be read).
struct KeymapKey {
    // Levels 1 and 2 of the layout the key was typed in, then levels 1 and 2
    // of the map's first Latin layout: the typing one when that is Latin
    // (French, Czech), else the first other one (the US layout of "ru,us");
    // zeros where the map has none.
    std::array<quint32, 4> keysyms{};
    // The digit ('0' to '9') each of those two layouts puts on the key at any
    // level (the Lithuanian digit row has its digits on the third), 0 where
    // none. Of two digits, the one the US layout has on the key's place.
    std::array<quint32, 2> digits{};
    // What the US layout types unshifted on the key's place (the place from
    // the key's name in the map, not its number), 0 off the main block.
    quint32 usKeysym = 0;

    bool operator==(const KeymapKey&) const = default;
};

// What the window system's keyboard map puts on the key with the xkb
// `keycode`, for an event typed in a layout: the group in `nativeModifiers` on
// X11; on Wayland, whose key events do not carry it, the first layout in which
// the key carries `typedKeysym`. Zeros where the system keeps no xkb keyboard
// map, or it cannot be read.
KeymapKey KeymapKeysyms(quint32 keycode, quint32 nativeModifiers, quint32 typedKeysym);

}  // namespace ostracalc::platform
