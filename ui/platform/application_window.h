#pragma once

#include <functional>
#include <memory>

class QString;
class QWidget;

namespace ostracalc::platform {

// The program's place on the taskbar. On Windows, as programs built on an
// application object have it, a window of the application's own: it has no
// size, so nothing of it shows but its taskbar button, which carries the
// application title and the application icon MAINICON; it owns the main
// window, which therefore has no button. Elsewhere the main window has the
// button itself, and this object holds nothing.
class ApplicationWindow {
public:
    // One per program, made at start before the main window.
    explicit ApplicationWindow(const QString& title);
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    struct Private;

private:
    std::unique_ptr<Private> d;
};

// The main window's first showing, run by `show`. On Windows the application
// window, where one was made (the test suites' forms have none), owns it and
// shows its button; minimised from there, restored or closed from its
// button's menu, the main window follows. There the main window's icon is
// drawn at the sizes Windows asks for by whole pixels, as Windows draws an
// icon of one image, not smoothed. On X11 the main window gets its
// icon text as the ICCCM icon name (WM_ICON_NAME) too, which taskbars that
// predate EWMH show: Qt writes only _NET_WM_ICON_NAME.
void ShowMainWindow(QWidget& mainWindow, const std::function<void()>& show);

// The main window was minimised. On Windows it goes out of sight, and the
// application window to its taskbar button. Elsewhere nothing more is done.
void MainWindowMinimized();

}  // namespace ostracalc::platform
