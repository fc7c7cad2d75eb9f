#pragma once

#include <functional>

class QWidget;

namespace ostracalc::platform {

// Asks, without waiting, what the first showing will need to know (on X11
// whether a window manager runs): asked for while the form is being built, the
// answer has come by the time the window is shown, so that a desktop without a
// window manager pays no wait for it.
void PrepareToPlace();

// The first showing of the top-level `window`: placed so that the centre of
// its whole frame, border and title bar included, is the centre of its
// desktop, then shown by `show`. Placed before the native window is mapped:
// moved after, the window system would report the move, and Qt would ask it
// for the window's new position and frame, four round trips before the first
// frame. Where the program cannot place its window (Wayland), the compositor
// does.
void ShowCentred(QWidget& window, const std::function<void()>& show);

// The client area of `window` centred on its desktop, placed by its own
// corner (a move() before the native window exists would place the frame's
// corner there instead). Where the window system centres the frame on the
// same point, or there is no frame, that is all the placing there is.
void CentreClientArea(QWidget& window);

}  // namespace ostracalc::platform
