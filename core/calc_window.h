#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace ostracalc {

// What the calculator needs of its window. The real form implements it with
// widgets; tests implement it with plain members. The order in which the
// calculator calls it, and calls itself back through it, is told at the top
// of calculator.cpp.
class CalcWindow {
public:
    virtual ~CalcWindow() = default;

    // Replaces the whole text of the display line (upper case, as written).
    virtual void SetDisplayText(std::string_view text) = 0;
    // Selected index of the display-type group (0 Olp, 1 Hex, 2 Dec, 3 Bin).
    virtual int DataTypeIndex() const = 0;
    // Selected index of the data-size group (0 QWord, 1 DWord, 2 Word, 3 Byte).
    virtual int DataSizeIndex() const = 0;
    // Selects a data size from code, by the rule of RadioIndex below: the
    // group's click handler, the calculator's RadioGroupDataSizeClick, runs at
    // once, before this returns, if and only if the selection changes.
    virtual void SetDataSizeIndex(int index) = 0;
    // Enables or disables the digit buttons "2".."9" and "A".."F".
    virtual void SetDigitButtonsEnabled(bool twoToNine, bool aToF) = 0;
    // Gives the keyboard focus to the button panel.
    virtual void FocusButtonPanel() = 0;
};

// The selection rule a window's radio groups obey, whether the user clicks an
// item or the calculator selects one from code: the group's click handler runs
// only when the selection actually changes, synchronously, with the new index
// already in place; re-choosing the selected item runs nothing. The form's
// groups and the tests' window both keep their selection in one.
class RadioIndex {
public:
    RadioIndex(int itemCount, int initialIndex) : count_(itemCount), index_(initialIndex) {}

    int Index() const { return index_; }
    void OnClick(std::function<void()> handler) { onClick_ = std::move(handler); }

    // Clamps to -1 .. count-1. Returns whether the selection changed.
    bool Set(int index) {
        if (index < -1) index = -1;
        if (index >= count_) index = count_ - 1;
        if (index == index_) return false;
        index_ = index;
        if (index_ >= 0 && onClick_) onClick_();
        return true;
    }

private:
    int count_;
    int index_;
    std::function<void()> onClick_;
};

}  // namespace ostracalc
