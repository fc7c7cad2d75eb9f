#pragma once

#include <string>
#include <string_view>

#include "calc_window.h"
#include "calculator.h"

namespace ostracalc {

// A window made of plain members, wired to a calculator the way the real form
// wires its radio groups: a change of selection runs the group's click handler.
class TestWindow final : public CalcWindow {
public:
    TestWindow() : calc(*this) {
        dataSize.OnClick([this] { calc.RadioGroupDataSizeClick(); });
        dataType.OnClick([this] { calc.RadioGroupDataTypeClick(); });
        calc.FormCreate();
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void SetDisplayText(std::string_view text) override { display = text; }
    int DataTypeIndex() const override { return dataType.Index(); }
    int DataSizeIndex() const override { return dataSize.Index(); }
    void SetDataSizeIndex(int index) override { dataSize.Set(index); }
    void SetDigitButtonsEnabled(bool twoToNine, bool aToF) override {
        digitsTwoToNineEnabled = twoToNine;
        lettersEnabled = aToF;
    }
    void FocusButtonPanel() override { focusOnPanel = true; }

    // A user's choice of an item: the same behaviour as a selection from code.
    void ChooseDataType(int index) { dataType.Set(index); }
    void ChooseDataSize(int index) { dataSize.Set(index); }

    RadioIndex dataType{4, 0};  // Olp
    RadioIndex dataSize{4, 2};  // Word
    std::string display;
    bool digitsTwoToNineEnabled = true;
    bool lettersEnabled = true;
    bool focusOnPanel = false;  // set by every focus call; tests clear it to observe one
    Calculator calc;
};

// An operator code by the caption of its button ("+", "XOR", ...), "none" for
// no operator; any other number as itself.
inline std::string OperatorName(std::int32_t op) {
    static constexpr const char* kNames[] = {"ROR", "ROL", "AND", "OR", "XOR", "+", "-", "*", "/", "%"};
    if (op == kNoOperator) return "none";
    return IsOperatorCode(op) ? kNames[op] : std::to_string(op);
}

// The state as "Name=value" pairs, for failure messages.
inline std::string Describe(const CalcState& s) {
    return "CurrentValue=" + std::to_string(s.CurrentValue) + " StoredValue=" + std::to_string(s.StoredValue) +
           " PendingOp=" + OperatorName(s.PendingOp) + " EntryText=" + s.EntryText +
           " NewEntry=" + (s.NewEntry ? "1" : "0") + " HexDigitLimit=" + std::to_string(s.HexDigitLimit) +
           " BitCount=" + std::to_string(s.BitCount);
}

}  // namespace ostracalc
