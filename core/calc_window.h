#pragma once

#include <string_view>

namespace ostracalc {

// What the calculator needs of its window. The real form implements it with
// widgets; tests implement it with plain members.
class CalcWindow {
public:
    virtual ~CalcWindow() = default;

    // Replaces the whole text of the display line.
    virtual void SetDisplayText(std::string_view text) = 0;
    // Selected index of the display-type group (0 Olp, 1 Hex, 2 Dec, 3 Bin).
    virtual int DataTypeIndex() const = 0;
    // Selected index of the data-size group (0 QWord, 1 DWord, 2 Word, 3 Byte).
    virtual int DataSizeIndex() const = 0;
    // Selects a data size from code: runs the group's click handler at once,
    // before returning, if and only if the selection changes (see RadioIndex).
    virtual void SetDataSizeIndex(int index) = 0;
    // Enables or disables the digit buttons "2".."9" and "A".."F".
    virtual void SetDigitButtonsEnabled(bool twoToNine, bool aToF) = 0;
    // Gives the keyboard focus to the button panel.
    virtual void FocusButtonPanel() = 0;
};

}  // namespace ostracalc
