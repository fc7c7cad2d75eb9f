#pragma once

#include <QButtonGroup>
#include <QList>
#include <QObject>
#include <functional>

#include "calc_window.h"

class QGroupBox;
class QRadioButton;

namespace ostracalc {

// A group box of radio items whose selection is a RadioIndex: a user's click
// on an item and a selection from code both go through RadioIndex::Set, so the
// click handler runs only when the selection changes, after the checked item
// and Index() already show the new choice.
class RadioGroup : public QObject {
    Q_OBJECT
public:
    // Takes the radio buttons of the box in creation order as items 0, 1, ...
    // and the one checked in the box as the initial selection (no click runs).
    RadioGroup(QGroupBox& box, std::function<void()> onClick);

    int Index() const { return index_.Index(); }
    void Set(int index);

private:
    RadioGroup(QGroupBox& box, const QList<QRadioButton*>& items, std::function<void()> onClick);
    void ShowSelection();

    QButtonGroup buttons_;
    RadioIndex index_;
    std::function<void()> onClick_;
};

}  // namespace ostracalc
