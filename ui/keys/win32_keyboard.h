#pragma once

#include <bitset>
#include <optional>

// What the key routing asks of Windows.
namespace ostracalc::win32 {

// The keys that are down as far as the key messages this thread has taken say
// (its key state), by the scan codes Qt reports for them, the extended-key bit
// as 0x100. A virtual-key code two keys share (Enter and keypad Enter) gives
// both keys' codes. Nothing off Windows.
std::optional<std::bitset<512>> ReadKeysDown();

}  // namespace ostracalc::win32
