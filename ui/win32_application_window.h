#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWindow>
#include <functional>

class QWidget;

namespace ostracalc::win32 {

// The application's own window, as Windows programs built on an application
// object have one: never seen itself (it has no size), it carries the
// application title and the application icon MAINICON, has the program's
// taskbar button and owns the main window, which therefore has none.
// Minimising the main window minimises the application to that button and
// hides the main window; restoring from the button brings the main window
// back, active, its focus where it was; closing from the button's menu closes
// the main window, which ends the program. One per program, made at start.
class ApplicationWindow final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit ApplicationWindow(const QString& title);
    ~ApplicationWindow() override;
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    // The one made at start; null where none was (the test suites' forms).
    static ApplicationWindow* Instance();

    // Runs `show`, the main window's first showing, with this window as its
    // owner; then shows this window, and with it the taskbar button.
    void ShowOwned(QWidget& mainWindow, const std::function<void()>& show);

    // The main window was minimised: it goes out of sight, and this window
    // to its taskbar button.
    void Minimize();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Restore();

    QWindow window_;
    QPointer<QWidget> main_;
};

}  // namespace ostracalc::win32
