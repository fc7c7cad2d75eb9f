#include "radio_group.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QRadioButton>

namespace ostracalc {
namespace {

int CheckedIndex(const QList<QRadioButton*>& items) {
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->isChecked()) return i;
    }
    return -1;
}

}  // namespace

RadioGroup::RadioGroup(QGroupBox& box, std::function<void()> onClick)
    : RadioGroup(box, box.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly), std::move(onClick)) {}

RadioGroup::RadioGroup(QGroupBox& box, const QList<QRadioButton*>& items, std::function<void()> onClick)
    : QObject(&box),
      buttons_(this),
      index_(static_cast<int>(items.size()), CheckedIndex(items)),
      onClick_(std::move(onClick)) {
    for (int i = 0; i < items.size(); ++i) buttons_.addButton(items[i], i);
    index_.OnClick([this] {
        ShowSelection();
        if (onClick_) onClick_();
    });
    ShowSelection();
    // Qt has already checked the clicked item; RadioIndex decides whether that was a change.
    connect(&buttons_, &QButtonGroup::idClicked, this, [this](int id) { Set(id); });
}

void RadioGroup::Set(int index) {
    if (index_.Set(index)) ShowSelection();  // also covers -1, which runs no click
}

void RadioGroup::ShowSelection() {
    QAbstractButton* selected = buttons_.button(index_.Index());
    if (selected) {
        selected->setChecked(true);
    } else if (QAbstractButton* checked = buttons_.checkedButton()) {
        // An exclusive group refuses to uncheck its last checked item.
        buttons_.setExclusive(false);
        checked->setChecked(false);
        buttons_.setExclusive(true);
    }
    // Tab enters the group at its selected item only.
    for (QAbstractButton* item : buttons_.buttons()) {
        const auto policy = item->focusPolicy();
        item->setFocusPolicy(item == selected ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                              : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

}  // namespace ostracalc
