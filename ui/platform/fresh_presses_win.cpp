/*
 * Notes the thread's key messages as Qt takes them from the queue, for the presses and releases to
 * be matched with later. The filter is installed for the object's lifetime.
 */
#include "fresh_presses.h"

#include <windows.h>

#include <QCoreApplication>

namespace ostracalc::platform {

FreshPresses::FreshPresses() {
    if (auto* app = QCoreApplication::instance()) app->installNativeEventFilter(this);
}

FreshPresses::~FreshPresses() {
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

bool FreshPresses::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    // Bits 16 to 23 are the scan code and bit 24 the extended-key bit: 0x1C with it set gives
    // 0x11C.
    const quint32 scanCode = (quint32(msg.lParam) >> 16) & 0x1ff;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: Took(scanCode, (msg.lParam >> 30) & 1 ? Message::Repeat : Message::FreshPress); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: Took(scanCode, Message::Release); break;
        default: break;
    }
    // Key messages are only noted: Qt must still make its events of them.
    return false;
}

// Windows marks repeats itself: nothing to ask.
void RequestDetectableAutoRepeat() {}

}  // namespace ostracalc::platform
