#pragma once

#include <QObject>

class QWidget;

namespace ostracalc {

// The keys a window handles on the press when the focused control does not use
// them itself: Enter (without Shift, Ctrl or Alt) presses the focused push
// button, and the arrow keys move the focus among the controls inside the
// focused control's parent, in tab order and round (Right and Down forward,
// Left and Up back); a radio item moved to is chosen as by a click. With Alt
// held the arrows do nothing. Qt's own push buttons press on Enter only in
// dialogs and move by geometry on arrows.
class DialogKeys : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Handles these keys for the control when it has the focus.
    void Watch(QWidget& control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace ostracalc
