#include "error_box.h"

#include <windows.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QWidget>
#include <bitset>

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

// The keys down as far as the key messages this thread has taken say, by
// virtual-key code: not the mouse buttons, nor Shift, Ctrl and Alt, whose
// releases Qt passes on whatever it knows of their presses.
std::bitset<256> KeysHeld() {
    std::bitset<256> held;
    BYTE state[256];
    if (!GetKeyboardState(state)) return held;
    for (UINT vk = 1; vk < 256; ++vk) held[vk] = state[vk] & 0x80;
    for (UINT vk : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2, VK_SHIFT, VK_CONTROL, VK_MENU,
                    VK_LSHIFT, VK_RSHIFT, VK_LCONTROL, VK_RCONTROL, VK_LMENU, VK_RMENU, VK_LWIN, VK_RWIN})
        held[vk] = false;
    return held;
}

// Qt forgets the keys it saw go down when the box takes the keyboard (it
// clears its records of them as the application goes inactive), and drops the
// release of a key it has no record of: a key held since before the box would
// lose its release. Each key still held repeats into the window once, as a
// held key does, and Qt takes note of it again.
void RepeatKeysHeld(HWND window, const std::bitset<256>& keys) {
    const bool alt = GetKeyState(VK_MENU) & 0x8000;
    for (UINT vk = 1; vk < keys.size(); ++vk) {
        if (!keys[vk]) continue;
        const UINT scanCode = MapVirtualKeyW(vk, MAPVK_VK_TO_VSC_EX);
        LPARAM data = 1 | LPARAM(scanCode & 0xff) << 16 | LPARAM(1) << 30;  // once, the key already down
        if ((scanCode & 0xff00) == 0xe000) data |= LPARAM(1) << 24;         // an extended key
        if (alt) data |= LPARAM(1) << 29;
        PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data);
    }
}

}  // namespace

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    const HWND handle = reinterpret_cast<HWND>(owner.winId());
    const std::bitset<256> heldBefore = KeysHeld();
    {
        const InputHeldOff heldOff;
        MessageBoxW(handle, reinterpret_cast<const wchar_t*>(text.utf16()),
                    reinterpret_cast<const wchar_t*>(caption.utf16()), MB_OK | MB_ICONERROR);
    }
    RepeatKeysHeld(handle, KeysHeld() & heldBefore);
    return BoxLoop::System;
}

}  // namespace ostracalc::platform
