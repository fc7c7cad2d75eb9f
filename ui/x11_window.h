#pragma once

#include <functional>

class QString;
class QWidget;

namespace ostracalc::x11 {

// Sends the request that tells whether a window manager runs, without
// waiting for the answer: asked for while the form is being built, it has
// come back by the time the window is shown, so that a desktop without a
// window manager pays no wait for it. Does nothing off X11.
void AskForWindowManager();

// Runs `show`, the first showing of the top-level `window`, so that a window
// manager puts the centre of the whole frame, border and title bar included,
// where the centre of the window's client area was placed. Off X11, or with
// no window manager (where the client area is all there is), just runs `show`.
void ShowWithFrameCentred(QWidget& window, const std::function<void()>& show);

// Gives the top-level `window` the ICCCM icon name (WM_ICON_NAME), which
// taskbars that predate EWMH show; Qt writes only _NET_WM_ICON_NAME. This
// creates the native window. Does nothing off X11, or for a name that Latin-1
// cannot write (the EWMH name carries it).
void SetIconName(QWidget& window, const QString& name);

}  // namespace ostracalc::x11
