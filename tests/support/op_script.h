#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "test_window.h"

namespace ostracalc::testing {

// A compact notation for a sequence of user actions, so that a case of the
// calculator tests is one table row. Tokens are separated by blanks:
//
//   12AF         each character is a digit entered with EnterDigit
//   code:97      EnterDigit with a raw character code (a key the table does not map)
//   ROR ROL AND OR XOR + - * / %   the operator button of that code
//   =  Clear  BS                   "=", "Clear", "Backspace"
//   type:Hex     choose a display type (Olp Hex Dec Bin, or an index such as -1)
//   size:DWord   choose a data size (QWord DWord Word Byte, or an index)
//   blur         the focus goes elsewhere (as a click on another control would)
//   >TEXT        check that the display line shows TEXT at this point
//
// Anywhere in a script or an expected text, "c{n}" stands for n copies of the
// character c: "F{16}", "1{64}".
//
// A division by zero is handled as the window does: it is counted and the
// script goes on. Each time, the runner also checks that the failed action left
// the state, the display text and the focus exactly as they were.
std::string ExpandRepeats(std::string_view text);

struct ScriptResult {
    int divisionErrors = 0;
    std::string failure;  // empty when every token ran and every check held
};

ScriptResult RunScript(TestWindow& window, std::string_view script);

// Compares the window and its calculator with blank-separated "Name=value"
// pairs. Names: CurrentValue StoredValue PendingOp (by OperatorName) EntryText NewEntry
// HexDigitLimit BitCount (the state), type size (selected indexes), focus (0/1:
// the focus went to the button panel), digits (two flags: "2".."9" and
// "A".."F" enabled), errors (divisions by zero met; 0 unless named).
// Returns a description of every mismatch, empty when all hold.
std::string CheckState(const TestWindow& window, const ScriptResult& result, std::string_view expected);

}  // namespace ostracalc::testing
