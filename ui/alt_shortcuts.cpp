/*
 * Catches Alt key presses anywhere in one window and triggers the matching action by the key's
 * virtual-key code, not by the key Qt reports. An application-wide event filter sees each press
 * before the widget does, and passes on whatever it does not match.
 */
#include "alt_shortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

#include "key_map.h"

namespace ostracalc {

AltShortcuts::AltShortcuts(QWidget& window, QList<QAction*> actions, QObject* parent)
    : QObject(parent), window_(window), actions_(std::move(actions)) {
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

AltShortcuts::~AltShortcuts() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

bool AltShortcuts::eventFilter(QObject* watched, QEvent* event) {
    // The window system's press reaches a QWindow first; only its delivery to a widget counts,
    // which also makes the cast below valid.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto& widget = static_cast<QWidget&>(*watched);
    // isAncestorOf stops at window boundaries, so a dialog parented to this window keeps its own
    // Alt keys.
    if (&widget != &window_ && !window_.isAncestorOf(&widget)) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Alt alone: with Shift or Ctrl as well, no shortcut matches.
    if ((key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier)) != Qt::AltModifier) return false;
    KeyFields fields = KeyFieldsOf(key);
    ReadKeymapKeysyms(fields);
    const int virtualKey = VirtualKeyFor(fields);
    // The codes of the letters and digits are Qt's keys for them.
    const bool letterOrDigit = (virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9');
    if (!letterOrDigit) return false;
    // Code 72, 'H', equals Qt::Key_H and so gives Alt+H.
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, Qt::Key(virtualKey)));
    for (QAction* action : actions_) {
        if (action->isEnabled() && action->shortcut() == pressed) {
            action->trigger();
            // The press ends here, so the focused widget never gets it.
            return true;
        }
    }
    return false;
}

}  // namespace ostracalc
