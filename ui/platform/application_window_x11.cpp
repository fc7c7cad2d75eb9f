/*
 * Sets the main window's WM_ICON_NAME property, where there is an X connection and the name fits,
 * and then shows the window in either case. Minimising and native messages need nothing here.
 */
#include "application_window.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <algorithm>

#include "x11_connection.h"

namespace ostracalc::platform {

struct ApplicationWindow::Private {};

ApplicationWindow::ApplicationWindow(const QString&) {}
ApplicationWindow::~ApplicationWindow() = default;

void ShowMainWindow(QWidget& mainWindow, const std::function<void()>& show) {
    // A name that Latin-1 cannot write is left to the EWMH name, which carries it.
    const QString name = mainWindow.windowIconText();
    // True for an empty name too; U+00E9 passes, U+20AC does not.
    const bool latin1 = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    if (xcb_connection_t* connection = x11::Connection(); connection && latin1) {
        const QByteArray text = name.toLatin1();
        // winId() makes the native window if there is none yet, so the property can be set before
        // show().
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(mainWindow.winId()),
                            XCB_ATOM_WM_ICON_NAME, XCB_ATOM_STRING, 8, static_cast<uint32_t>(text.size()),
                            text.constData());
    }
    show();
}

void MainWindowMinimized() {}

bool MainWindowMessage(const QByteArray&, void*, qintptr*) { return false; }

}  // namespace ostracalc::platform
