#include "keys_down.h"

#include <windows.h>

namespace ostracalc::platform {

std::optional<KeysDown> ReadKeysDown() {
    BYTE state[256];
    if (!GetKeyboardState(state)) return std::nullopt;
    KeysDown keys;
    for (UINT vk = 1; vk < 256; ++vk) {
        if (!(state[vk] & 0x80)) continue;
        // The mouse buttons and the left/right-neutral Shift, Ctrl and Alt
        // (their sides come as keys of their own) are no keys to release.
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == VK_XBUTTON1 || vk == VK_XBUTTON2 ||
            vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
            continue;
        // The key state is kept by virtual-key code, which does not say
        // whether the key was the extended one of a pair (Enter and keypad
        // Enter are both VK_RETURN): both scan codes count as down.
        const UINT scanCode = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xff;
        if (scanCode == 0) continue;
        keys[scanCode] = true;
        keys[scanCode | 0x100] = true;
    }
    return keys;
}

}  // namespace ostracalc::platform
