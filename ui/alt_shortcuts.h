#pragma once

#include <QList>
#include <QObject>

class QAction;
class QWidget;

namespace ostracalc {

// The window's Alt shortcuts (Alt+H, ...) matched by the physical key's
// virtual-key code, as Windows matches them, for the presses Qt's own
// shortcut matching leaves. Qt matches the key as typed: on a layout without
// Latin letters, and no Latin layout beside it in the keyboard map (Russian
// alone), the H key types a Cyrillic letter and no shortcut fires; the key is
// still VK_H. Where Qt does match (every Latin layout, where the shortcut
// follows the letter wherever the layout puts it, as the virtual-key code
// does) the press never comes here.
class AltShortcuts : public QObject {
    Q_OBJECT
public:
    // Watches the presses that reach `window` or its controls.
    AltShortcuts(QWidget& window, QList<QAction*> actions, QObject* parent = nullptr);
    ~AltShortcuts() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QList<QAction*> actions_;
};

}  // namespace ostracalc
