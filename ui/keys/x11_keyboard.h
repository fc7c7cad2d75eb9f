#pragma once

#include <QtGlobal>
#include <array>
#include <bitset>
#include <optional>

// What the key routing asks of the X server this program is connected to.
// Off X11 (or built without xcb and xkbcommon) each answers that it knows
// nothing, and asks nothing.
namespace ostracalc::x11 {

// What the keyboard map puts on a key: levels 1 and 2 of `group`, then levels
// 1 and 2 of the first group. Zeros when the map cannot be read.
std::array<quint32, 4> KeymapKeysyms(quint32 keycode, quint32 group);

// The keys that are down at this moment, by X keycode, as the X server
// reports them (one round trip).
using KeysDown = std::bitset<256>;
std::optional<KeysDown> ReadKeysDown();

// Asks the X server to send no release for auto-repeated presses on this
// program's connection, so a held key gives one release. Does not wait for
// the server's answer.
void RequestDetectableAutoRepeat();

}  // namespace ostracalc::x11
