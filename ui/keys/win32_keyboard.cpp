/*
 * Reads from Windows which keys are down, and notes from each key-down message whether its key was
 * up before. Both index keys by a nine-bit scan code. Off Windows the same members are stubs that
 * report nothing.
 */
#include "win32_keyboard.h"

#include <QCoreApplication>

#ifdef _WIN32

#include <windows.h>

namespace ostracalc::win32 {

FreshPresses::FreshPresses() {
    // With no application object yet, no filter is installed and no press gets recorded.
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

FreshPresses::~FreshPresses() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool FreshPresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    // Bit 24, the extended-key flag, lands on 0x100: right Ctrl gives 0x11d, left Ctrl 0x1d.
    const quint32 scanCode = (quint32(msg.lParam) >> 16) & 0x1ff;
    // Bit 30 is set if the key was already down, so a repeat overwrites the first press's true.
    fresh_[scanCode] = !((msg.lParam >> 30) & 1);
    return false;
}

std::optional<std::bitset<512>> ReadKeysDown() {
    BYTE state[256];
    if (!GetKeyboardState(state)) return std::nullopt;
    std::bitset<512> keys;
    for (UINT vk = 1; vk < 256; ++vk) {
        // The low bit is only the toggle state, as of Caps Lock.
        if (!(state[vk] & 0x80)) continue;
        // The mouse buttons and the left/right-neutral Shift, Ctrl and Alt
        // (their sides come as keys of their own) are no keys to release.
        if (vk == VK_LBUTTON || vk == VK_RBUTTON || vk == VK_MBUTTON || vk == VK_XBUTTON1 || vk == VK_XBUTTON2 ||
            vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU)
            continue;
        const UINT scanCode = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC) & 0xff;
        if (scanCode == 0) continue;
        keys[scanCode] = true;
        // The mapped code lacks the extended bit, so Enter marks both 0x1c and 0x11c.
        keys[scanCode | 0x100] = true;
    }
    return keys;
}

}  // namespace ostracalc::win32

#else

namespace ostracalc::win32 {
std::optional<std::bitset<512>> ReadKeysDown() { return std::nullopt; }
FreshPresses::FreshPresses() = default;
FreshPresses::~FreshPresses() = default;
bool FreshPresses::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }
}  // namespace ostracalc::win32

#endif
