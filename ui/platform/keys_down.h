#pragma once

#include <bitset>
#include <optional>

namespace ostracalc::platform {

// The keys that are down at this moment, by the code a key event carries as
// its native scan code: the X server's keycodes, or Windows' scan codes with
// the extended-key bit as 0x100.
using KeysDown = std::bitset<512>;

// Which keys are down, as the system says: on X11 the server (one round
// trip, answered after every request the program sent before it, among them
// the unmapping of a box just closed); on Windows the key messages this
// thread has taken (its key state). Nothing where the system is not asked.
std::optional<KeysDown> ReadKeysDown();

}  // namespace ostracalc::platform
