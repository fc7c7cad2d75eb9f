#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

class QByteArray;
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

// A message the system sends the main window (`eventType` and `message` as
// QWidget::nativeEvent has them): true when it was handled here, `result`
// the answer. Qt hands messages sent to a window that it counts as input,
// its system commands among them, to that window alone, not to the
// application's native event filters. On Windows the main window's own
// Minimise (its title bar's button, its system menu) minimises the
// application: the application window goes to its taskbar button and the
// main window out of sight, which is one animation; the main window is never
// minimised itself. Elsewhere nothing is handled.
bool MainWindowMessage(const QByteArray& eventType, void* message, qintptr* result);

}  // namespace ostracalc::platform
