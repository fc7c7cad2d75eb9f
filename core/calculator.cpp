#include "calculator.h"

#include "operators.h"
#include "text_forms.h"

// The order of calls. The window makes one call here per user action, and it
// runs to its end before the next. The display type and the data size are
// read from the window at the moment they are needed, never kept. Two
// operations run others:
//  - BitBtnOperClick with an operator pending first runs BitBtnEqClick. When
//    that meets a division by zero, the exception leaves both, and nothing of
//    BitBtnOperClick itself has happened.
//  - RadioGroupDataSizeClick ends by running RadioGroupDataTypeClick. Under
//    Olp it first selects Word through CalcWindow::SetDataSizeIndex. When that
//    changes the selection, the window runs RadioGroupDataSizeClick again,
//    nested, before SetDataSizeIndex returns (the rule of RadioIndex in
//    calc_window.h): the nested run finds Word selected, makes the whole
//    change, display-type change included, and returns. The outer run then
//    makes the same steps for Word once more; they change nothing the nested
//    run has not already done.
// The window runs RadioGroupDataSizeClick and RadioGroupDataTypeClick itself
// whenever a selection changes, from a user's click or from code.

namespace ostracalc {

DigitEnabling DigitEnablingFor(int displayType) {
    switch (displayType) {
        case Dec: return {true, false};
        case Bin: return {false, false};
        default: return {true, true};
    }
}

std::int64_t MaskToDataSize(std::int64_t value, int dataSize) {
    const auto bits = static_cast<std::uint64_t>(value);
    switch (dataSize) {
        case DWord: return static_cast<std::int64_t>(bits & 0xFFFF'FFFFu);
        case Word: return static_cast<std::int64_t>(bits & 0xFFFFu);
        case Byte: return static_cast<std::int64_t>(bits & 0xFFu);
        default: return value;
    }
}

void Calculator::FormCreate() {
    state_ = CalcState{};
    window_.SetDisplayText("0");
}

void Calculator::BitBtnClearClick() {
    state_.PendingOp = kNoOperator;
    state_.CurrentValue = 0;
    state_.EntryText.clear();
    state_.StoredValue = 0;
    window_.SetDisplayText("0");
    state_.NewEntry = false;
    window_.FocusButtonPanel();
}

void Calculator::ShowValue(std::int64_t value) {
    switch (window_.DataTypeIndex()) {
        case Olp: window_.SetDisplayText(OlpText(static_cast<std::uint16_t>(value)).View()); break;
        case Hex: window_.SetDisplayText(HexText(value).View()); break;
        case Dec: window_.SetDisplayText(DecText(value).View()); break;
        case Bin: window_.SetDisplayText(BinText(value, state_.BitCount).View()); break;
        default: break;
    }
}

void Calculator::ReadEntryText() {
    const std::string& text = state_.EntryText;
    switch (window_.DataTypeIndex()) {
        case Olp: state_.CurrentValue = static_cast<std::uint16_t>(ParseOlp(text)); break;
        case Hex: state_.CurrentValue = HexRead(text).value_or(state_.CurrentValue); break;
        case Dec: state_.CurrentValue = DecRead(text).value_or(state_.CurrentValue); break;
        case Bin: state_.CurrentValue = ParseBin(text); break;
        default: break;
    }
}

void Calculator::EnterDigit(std::int32_t code) {
    if (!IsDigitCode(code)) return;
    if (state_.NewEntry) {
        state_.StoredValue = state_.CurrentValue;
        state_.CurrentValue = 0;
        state_.EntryText.clear();
        state_.NewEntry = false;
    }
    const auto c = static_cast<char>(code);
    const auto length = state_.EntryText.size();
    bool read = true;
    switch (window_.DataTypeIndex()) {
        case Olp:
            if (length < 5) state_.EntryText += c;
            break;
        case Hex:
            if (length < static_cast<std::size_t>(state_.HexDigitLimit)) state_.EntryText += c;
            break;
        case Dec:
            read = c >= '0' && c <= '9';
            if (read) state_.EntryText += c;
            break;
        case Bin:
            read = c == '0' || c == '1';
            if (read) state_.EntryText += c;
            break;
        default: read = false; break;
    }
    if (read) ReadEntryText();
    ShowValue(state_.CurrentValue);
    window_.FocusButtonPanel();
}

void Calculator::BitBtnBackspaceClick() {
    if (!state_.EntryText.empty()) state_.EntryText.pop_back();
    ReadEntryText();
    ShowValue(state_.CurrentValue);
    window_.FocusButtonPanel();
}

void Calculator::BitBtnOperClick(std::int32_t operatorCode) {
    if (state_.PendingOp >= 0) BitBtnEqClick();  // may throw: then nothing below happens
    state_.StoredValue = state_.CurrentValue;
    state_.NewEntry = true;
    state_.PendingOp = operatorCode;
    window_.FocusButtonPanel();
}

void Calculator::BitBtnEqClick() {
    if (IsOperatorCode(state_.PendingOp)) {
        state_.CurrentValue =
            Evaluate(state_.PendingOp, state_.StoredValue, state_.CurrentValue, window_.DataSizeIndex());
    }
    ShowValue(state_.CurrentValue);
    state_.StoredValue = state_.CurrentValue;
    state_.NewEntry = true;
    state_.PendingOp = kNoOperator;
}

void Calculator::RadioGroupDataSizeClick() {
    // Olp text holds 16 bits, so Olp allows only Word. Selecting it from code
    // runs this handler nested when the selection changes (see the top).
    if (window_.DataTypeIndex() == Olp) window_.SetDataSizeIndex(Word);
    const int size = window_.DataSizeIndex();
    if (size >= QWord && size <= Byte) {
        state_.HexDigitLimit = DataSizeTable[size].HexDigitLimit;
        state_.BitCount = DataSizeTable[size].BitCount;
        state_.CurrentValue = MaskToDataSize(state_.CurrentValue, size);
        ShowValue(state_.CurrentValue);
        state_.NewEntry = true;
        state_.StoredValue = state_.CurrentValue;
    }
    RadioGroupDataTypeClick();
}

void Calculator::RadioGroupDataTypeClick() {
    state_.CurrentValue = MaskToDataSize(state_.CurrentValue, window_.DataSizeIndex());
    state_.NewEntry = true;
    ShowValue(state_.CurrentValue);
    const int type = window_.DataTypeIndex();
    if (type >= Olp && type <= Bin) {
        const DigitEnabling rule = DigitEnablingFor(type);
        window_.SetDigitButtonsEnabled(rule.twoToNine, rule.aToF);
    }
}

}  // namespace ostracalc
