#include "window_placement.h"

#include <windows.h>

#include <QScreen>
#include <QWidget>
#include <cmath>

namespace ostracalc::platform {
namespace {

// The border and title bar that Windows puts around the client area, as the
// window's own rectangle (GetWindowRect) has them, in Qt's device-independent
// pixels. Creates the native window. Qt's frame margins are not used: before
// the window is first shown, some systems (Wine) report them without the
// border.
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

}  // namespace

void PrepareToPlace() {}

void ShowCentred(QWidget& window, const std::function<void()>& show) {
    CentreClientArea(window);
    // Windows has no window manager to centre the frame: the frame is known
    // once the native window exists, still hidden, and is centred itself.
    if (const QScreen* desktop = window.screen()) {
        QRect client = window.geometry();
        const QMargins margins = FrameMargins(window);
        QRect frame = client.marginsAdded(margins);
        frame.moveCenter(desktop->virtualGeometry().center());
        client.moveTopLeft(frame.topLeft() + QPoint(margins.left(), margins.top()));
        window.setGeometry(client);
    }
    show();
}

}  // namespace ostracalc::platform
