#include "error_box.h"

#include <windows.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>

namespace ostracalc::platform {
namespace {

// From the moment the box is about to show until it returns, Qt's windows take
// no input. The box disables its owner, so what is typed or clicked while it
// is up goes to the box; but what was typed or clicked while the program was
// busy with the key that opened it waits in the queue addressed to the
// window, and the box's own loop hands it to the window: Qt makes its events
// there and delivers them past the box (a digit entered, a second box opened
// inside the first). They are dropped where each reaches its window, before
// any control, shortcut or the key-release hook sees it.
class InputHeldOff final : public QObject {
public:
    InputHeldOff() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHeldOff() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHeldOff(const InputHeldOff&) = delete;
    InputHeldOff& operator=(const InputHeldOff&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWindowType()) return false;
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // Taken here, so that Qt tries no shortcut with the key.
                event->accept();
                return true;
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel: return true;
            default: return false;
        }
    }
};

}  // namespace

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    const HWND handle = reinterpret_cast<HWND>(owner.winId());
    const InputHeldOff heldOff;
    MessageBoxW(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(caption.utf16()), MB_OK | MB_ICONERROR);
    return BoxLoop::System;
}

}  // namespace ostracalc::platform
