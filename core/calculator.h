#pragma once

#include <cstdint>

#include "calc_state.h"
#include "calc_window.h"

namespace ostracalc {

// Which digit buttons the display type enables: {"2".."9", "A".."F"}.
struct DigitEnabling {
    bool twoToNine;
    bool aToF;
};
DigitEnabling DigitEnablingFor(int displayType);

// Keeps only the bits of the data size (QWord keeps all); other indexes mask nothing.
std::int64_t MaskToDataSize(std::int64_t value, int dataSize);

// The calculator: its state and one operation per user action. It reads the
// display type and data size from the window and writes back through it.
// Operations that meet a division by zero throw DivisionByZero having changed
// nothing; the caller reports it.
class Calculator {
public:
    // The owner calls FormCreate once its window is ready.
    explicit Calculator(CalcWindow& window) : window_(window) {}

    const CalcState& State() const { return state_; }

    // Initial state, display "0". Does not move the focus.
    void FormCreate();
    void BitBtnClearClick();
    void EnterDigit(std::int32_t code);
    void BitBtnBackspaceClick();
    // The operator code is the Tag of the operator button.
    void BitBtnOperClick(std::int32_t operatorCode);
    void BitBtnEqClick();
    void RadioGroupDataSizeClick();
    void RadioGroupDataTypeClick();
    // Writes the value into the display line in the selected display type.
    void ShowValue(std::int64_t value);

private:
    // Reads EntryText by the display type into CurrentValue; failed reads change nothing.
    void ReadEntryText();

    CalcWindow& window_;
    CalcState state_;
};

}  // namespace ostracalc
