#pragma once

#include <cstdint>

namespace ostracalc {

// The codes a user's action travels as, from a button or a key to the
// calculator. Written here once; the form, the key table, the tests and the
// fuzzer name them from here.

// Operator codes. Each is the Tag of its operator button and what PendingOp
// holds until the operator is evaluated.
enum Operator : std::int32_t { OpRor = 0, OpRol, OpAnd, OpOr, OpXor, OpPlus, OpMinus, OpMult, OpDiv, OpMod };
inline constexpr std::int32_t kNoOperator = -1;  // PendingOp with nothing pending
constexpr bool IsOperatorCode(std::int32_t code) { return code >= OpRor && code <= OpMod; }

// A digit travels as the character code of "0".."9" or "A".."F": the Tag of
// its button, and the virtual-key code of its key.
constexpr bool IsDigitCode(std::int32_t code) { return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'F'); }

// Windows virtual-key codes, the codes the key table is written in. Digits and
// letters have none of their own: their code is that of the character "0".."9"
// or of the upper-case letter.
enum VirtualKey : int {
    VkBack = 8,
    VkTab = 9,
    VkClear = 12,  // keypad 5 with Num Lock off
    VkReturn = 13,
    VkEscape = 27,
    VkSpace = 32,
    VkPrior = 33,
    VkNext = 34,
    VkEnd = 35,
    VkHome = 36,
    VkLeft = 37,
    VkUp = 38,
    VkRight = 39,
    VkDown = 40,
    VkInsert = 45,
    VkDelete = 46,
    VkNumpad0 = 96,
    VkNumpad9 = 105,
    VkMultiply = 106,
    VkAdd = 107,
    VkSeparator = 108,
    VkSubtract = 109,
    VkDecimal = 110,
    VkDivide = 111,
    VkF1 = 112,
    VkOemPlus = 187,  // the = / + key of the main keyboard
    VkOemComma = 188,
    VkOemMinus = 189,
    VkOemPeriod = 190,
    VkOem2 = 191,  // the / / ? key
};

}  // namespace ostracalc
