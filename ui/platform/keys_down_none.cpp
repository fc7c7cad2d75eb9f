#include "keys_down.h"

namespace ostracalc::platform {

// Wayland has no request for the keys held: a client learns them only as its
// surface gets the keyboard.
std::optional<KeysDown> ReadKeysDown() { return std::nullopt; }

}  // namespace ostracalc::platform
