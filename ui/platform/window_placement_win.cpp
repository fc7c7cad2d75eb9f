#include "window_placement.h"

#include <windows.h>

#include <QPointF>
#include <QRectF>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace ostracalc::platform {
namespace {

// The client area's place in the window's own rectangle (GetWindowRect), and
// that rectangle's size, in the screen's pixels. Creates the native window.
// Qt's frame margins are not used: before the window is first shown, some
// systems (Wine) report them without the border.
struct NativeFrame {
    QPointF clientOffset;
    QSizeF size;
};

std::optional<NativeFrame> FrameOf(QWidget& window) {
    const auto handle = reinterpret_cast<HWND>(window.winId());
    RECT frame;
    POINT origin{0, 0};
    if (!GetWindowRect(handle, &frame) || !ClientToScreen(handle, &origin)) return std::nullopt;
    return NativeFrame{QPointF(origin.x - frame.left, origin.y - frame.top),
                       QSizeF(frame.right - frame.left, frame.bottom - frame.top)};
}

}  // namespace

void PrepareToPlace() {}

void ShowCentred(QWidget& window, const std::function<void()>& show) {
    CentreClientArea(window);
    // Windows has no window manager to centre the frame: the frame is known
    // once the native window exists, still hidden, and is centred itself.
    // The sums are made in the screen's pixels and rounded once: rounding
    // the border and the title bar to Qt's pixels one by one put the frame
    // up to a pixel and a half off the centre at 192 dpi.
    const QScreen* desktop = window.screen();
    const std::optional<NativeFrame> frame = desktop ? FrameOf(window) : std::nullopt;
    if (frame) {
        const qreal ratio = window.devicePixelRatioF();
        const QRectF area = desktop->virtualGeometry().toRectF();
        const QPointF centre = (area.topLeft() + QPointF(area.width(), area.height()) / 2) * ratio;
        const QPointF client =
            (centre - QPointF(frame->size.width(), frame->size.height()) / 2 + frame->clientOffset) / ratio;
        window.setGeometry(QRect(client.toPoint(), window.size()));
    }
    show();
}

}  // namespace ostracalc::platform
