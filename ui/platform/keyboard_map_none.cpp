#include "keyboard_map.h"

namespace ostracalc::platform {

// Windows names keys by virtual-key codes of its own: no keyboard map to read.
KeymapKey KeymapKeysyms(quint32, quint32, quint32) { return {}; }

}  // namespace ostracalc::platform
