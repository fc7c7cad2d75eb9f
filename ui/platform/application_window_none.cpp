/*
 * Shows the main window by calling `show` at once, with no state or window of its own, and leaves
 * every native message unhandled.
 */
#include "application_window.h"

#include <QByteArray>
#include <QString>

namespace ostracalc::platform {

struct ApplicationWindow::Private {};

ApplicationWindow::ApplicationWindow(const QString&) {}
ApplicationWindow::~ApplicationWindow() = default;

void ShowMainWindow(QWidget&, const std::function<void()>& show) { show(); }

void MainWindowMinimized() {}

bool MainWindowMessage(const QByteArray&, void*, qintptr*) { return false; }

}  // namespace ostracalc::platform
