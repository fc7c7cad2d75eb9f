#pragma once

#include <QMargins>

class QString;
class QWidget;

namespace ostracalc::win32 {

// The border and title bar that Windows puts around the client area of the
// top-level `window`, as the window's own rectangle (GetWindowRect) has them,
// in Qt's device-independent pixels. Creates the native window. Qt's frame
// margins are not used: before the window is first shown, some systems (Wine)
// report them without the border.
QMargins FrameMargins(QWidget& window);

// The system's message box with the error icon and OK alone, modal to
// `owner`, captioned `caption`; returns once it has been closed. It runs an
// event loop of its own, which the application's event filters do not see.
void ShowErrorBox(QWidget& owner, const QString& caption, const QString& text);

}  // namespace ostracalc::win32
