/*
 * Maps a released key to its action in order: the three editing keys, the two digit ranges, then
 * the keypad operators, with an empty KeyAction for the rest.
 */
#include "key_actions.h"

namespace ostracalc {

KeyAction KeyActionFor(int virtualKey) {
    const int vk = virtualKey;
    if (vk == VkBack) return {KeyAction::Backspace, 0};
    if (vk == VkReturn) return {KeyAction::Equals, 0};
    if (vk == VkEscape) return {KeyAction::Clear, 0};
    // A digit or letter key's code is the character's.
    if (IsDigitCode(vk)) return {KeyAction::Digit, vk};
    // Keypad digits become the codes of the main row: 101 gives '0' + 5, the character '5'.
    if (vk >= VkNumpad0 && vk <= VkNumpad9) return {KeyAction::Digit, '0' + (vk - VkNumpad0)};
    switch (vk) {
        case VkMultiply: return {KeyAction::Operator, OpMult};
        case VkAdd: return {KeyAction::Operator, OpPlus};
        case VkSubtract: return {KeyAction::Operator, OpMinus};
        case VkDivide: return {KeyAction::Operator, OpDiv};
        default: return {};
    }
}

}  // namespace ostracalc
