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
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    const quint32 scanCode = (quint32(msg.lParam) >> 16) & 0x1ff;
    fresh_[scanCode] = !((msg.lParam >> 30) & 1);
    return false;
}

// Windows marks repeats itself: nothing to ask.
void RequestDetectableAutoRepeat() {}

}  // namespace ostracalc::platform
