#include "win32_window.h"

#include <windows.h>

#include <QWidget>
#include <cmath>

namespace ostracalc::win32 {

QMargins FrameMargins(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame;
    RECT client;
    POINT origin{0, 0};
    if (!GetWindowRect(handle, &frame) || !GetClientRect(handle, &client) || !ClientToScreen(handle, &origin))
        return {};
    const qreal ratio = window.devicePixelRatioF();
    const auto scaled = [ratio](LONG pixels) { return int(std::lround(pixels / ratio)); };
    return {scaled(origin.x - frame.left), scaled(origin.y - frame.top),
            scaled(frame.right - (origin.x + client.right)), scaled(frame.bottom - (origin.y + client.bottom))};
}

}  // namespace ostracalc::win32
