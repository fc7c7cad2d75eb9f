/*
 * Measures a window's native frame and shows a blocking native error box, both through the
 * window's HWND.
 */
#include "win32_window.h"

#include <windows.h>

#include <QString>
#include <QWidget>
#include <cmath>

namespace ostracalc::win32 {

QMargins FrameMargins(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame;
    RECT client;
    POINT origin{0, 0};
    // ClientToScreen moves the client's corner into the screen coordinates the frame rectangle
    // uses; if a call fails, all margins are zero.
    if (!GetWindowRect(handle, &frame) || !GetClientRect(handle, &client) || !ClientToScreen(handle, &origin))
        return {};
    const qreal ratio = window.devicePixelRatioF();
    const auto scaled = [ratio](LONG pixels) { return int(std::lround(pixels / ratio)); };
    // The client rectangle starts at 0, so client.right is its width: with origin.x 108, width 400
    // and frame.right 516, the right margin is 8 at ratio 1.
    return {scaled(origin.x - frame.left), scaled(origin.y - frame.top),
            scaled(frame.right - (origin.x + client.right)), scaled(frame.bottom - (origin.y + client.bottom))};
}

void ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    MessageBoxW(reinterpret_cast<HWND>(owner.winId()), reinterpret_cast<const wchar_t*>(text.utf16()),
                reinterpret_cast<const wchar_t*>(caption.utf16()), MB_OK | MB_ICONERROR);
}

}  // namespace ostracalc::win32
