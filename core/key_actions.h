#pragma once

#include "input_codes.h"

namespace ostracalc {

// What a key release runs, looked up by the Windows virtual-key code of the key
// (input_codes.h). Every key the table does not name runs nothing.
struct KeyAction {
    enum Kind { None, Backspace, Equals, Clear, Digit, Operator };
    Kind kind = None;
    int code = 0;  // Digit: its character code. Operator: OpMult, OpPlus, OpMinus or OpDiv.
    friend bool operator==(const KeyAction&, const KeyAction&) = default;
};
KeyAction KeyActionFor(int virtualKey);

}  // namespace ostracalc
