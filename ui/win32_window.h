#pragma once

#include <QMargins>

class QWidget;

namespace ostracalc::win32 {

// The border and title bar that Windows puts around the client area of the
// top-level `window`, as the window's own rectangle (GetWindowRect) has them,
// in Qt's device-independent pixels. Creates the native window. Qt's frame
// margins are not used: before the window is first shown, some systems (Wine)
// report them without the border.
QMargins FrameMargins(QWidget& window);

}  // namespace ostracalc::win32
