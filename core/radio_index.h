#pragma once

#include <functional>
#include <utility>

namespace ostracalc {

// The selection of a radio group. Setting it runs the group's click handler
// only when the selection actually changes, synchronously, with the new index
// already in place; re-choosing the selected item runs nothing.
class RadioIndex {
public:
    RadioIndex(int itemCount, int initialIndex) : count_(itemCount), index_(initialIndex) {}

    int Index() const { return index_; }
    int Count() const { return count_; }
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
