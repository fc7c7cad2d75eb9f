#pragma once

#include <QList>
#include <QObject>

class QWidget;

namespace ostracalc {

// The keys a window handles on the press for the focused control, when that
// control is one of the watched ones: Enter (without Shift, Ctrl or Alt)
// presses the focused push button, and the arrow keys move the focus among the
// watched controls that share its parent, in tab order and round (Right and
// Down forward, Left and Up back): among the panels from a panel, among a
// panel's buttons from a button, within a group from a radio item. A radio
// item moved to is chosen as by a click. With Alt held the arrows do nothing,
// and Space presses no button. A key that a control left unused (the display
// line's Up and Down) reaches its parents, but moves nothing from there. Qt's
// own push buttons press on Enter only in dialogs and move by geometry on
// arrows.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Handles these keys for the control when it has the focus, and lets the
    // arrows move the focus to it (a panel as well as a button).
    void Watch(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CanTakeFocus(const QWidget& control) const;
    void MoveFocus(QWidget& from, bool forward) const;

    QList<const QWidget*> controls_;
};

}  // namespace ostracalc
