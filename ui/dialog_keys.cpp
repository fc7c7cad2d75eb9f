#include "dialog_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

namespace ostracalc {

void DialogKeys::Watch(QWidget& control) {
    control.installEventFilter(this);
    controls_.append(&control);
}

// A panel takes the focus from the arrows as from the program, though a click
// or Tab never gives it one.
bool DialogKeys::CanTakeFocus(const QWidget& control) const {
    return controls_.contains(&control) && control.isEnabled() && control.isVisible();
}

void DialogKeys::MoveFocus(QWidget& from, bool forward) const {
    QWidget* parent = from.parentWidget();
    if (!parent) return;
    // The focus chain is circular and in tab order; the controls of one parent
    // come in it in their own tab order, each followed by what it holds.
    for (QWidget* w = forward ? from.nextInFocusChain() : from.previousInFocusChain(); w && w != &from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w->parentWidget() != parent || !CanTakeFocus(*w)) continue;
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        if (auto* item = qobject_cast<QRadioButton*>(w)) item->click();
        return;
    }
}

bool DialogKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    auto& control = static_cast<QWidget&>(*watched);  // only widgets are watched
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // With Alt, Space is the system's key (the window menu, when the window
    // manager does not take it first): a button neither goes down on its press
    // nor clicks on its release, which comes here as Alt is held.
    if (key.key() == Qt::Key_Space && (modifiers & Qt::AltModifier))
        return qobject_cast<QAbstractButton*>(&control) != nullptr;
    // Qt offers a key the focused control leaves to its parents in turn; only
    // the focused control's own keys are handled here.
    if (type != QEvent::KeyPress || !control.hasFocus()) return false;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QPushButton*>(&control); button && modifiers == Qt::NoModifier) {
                button->click();
                return true;
            }
            return false;
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // With Alt held the window moves nothing, and the controls take no
            // arrows either: Qt's buttons would move the focus themselves, and
            // its radio items would choose the item they move to.
            if (!(modifiers & Qt::AltModifier)) {
                MoveFocus(control, key.key() == Qt::Key_Right || key.key() == Qt::Key_Down);
            }
            return true;
        default: return false;
    }
}

}  // namespace ostracalc
