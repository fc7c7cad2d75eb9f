#include "application_window.h"

#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <utility>

namespace ostracalc::platform {
namespace {

HWND HandleOf(QWindow& window) { return reinterpret_cast<HWND>(window.winId()); }
HWND HandleOf(QWidget& widget) { return reinterpret_cast<HWND>(widget.winId()); }

HICON LoadMainIcon(int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0));
}

// An icon of one picture, drawn at any size by whole pixels, as Windows draws
// an icon that has one image at a size it lacks (MAINICON too). Windows asks
// for the window's icon at its small and big icon sizes, which at most
// resolutions are not the picture's (16 and 24 against 32), and Qt would
// smooth the 16-colour drawing into a blur.
class PixelScaledIcon final : public QIconEngine {
public:
    explicit PixelScaledIcon(QPixmap picture) : picture_(std::move(picture)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.size()}; }
    QIconEngine* clone() const override { return new PixelScaledIcon(picture_); }

private:
    QPixmap picture_;
};

// The window's icon as a PixelScaledIcon of its largest picture.
void UsePixelScaledIcon(QWidget& window) {
    const QIcon icon = window.windowIcon();
    QSize largest;
    for (const QSize& size : icon.availableSizes())
        if (size.width() > largest.width()) largest = size;
    if (largest.isEmpty()) return;
    window.setWindowIcon(QIcon(new PixelScaledIcon(icon.pixmap(largest, 1.0))));
}

}  // namespace

struct ApplicationWindow::Private final : QObject, QAbstractNativeEventFilter {
    explicit Private(const QString& title);
    ~Private() override;
    Private(const Private&) = delete;
    Private& operator=(const Private&) = delete;

    void ShowOwned(QWidget& mainWindow, const std::function<void()>& show);
    void Minimize();
    void Restore();
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    QWindow window_;
    QPointer<QWidget> main_;
};

namespace {
ApplicationWindow::Private* instance = nullptr;
}  // namespace

ApplicationWindow::ApplicationWindow(const QString& title) : d(std::make_unique<Private>(title)) {}
ApplicationWindow::~ApplicationWindow() = default;

void ShowMainWindow(QWidget& mainWindow, const std::function<void()>& show) {
    UsePixelScaledIcon(mainWindow);
    if (instance)
        instance->ShowOwned(mainWindow, show);
    else
        show();
}

void MainWindowMinimized() {
    if (instance) instance->Minimize();
}

bool MainWindowMessage(const QByteArray& eventType, void* message, qintptr* result) {
    if (!instance || eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    // The low four bits of a system command are the system's own.
    if (msg.message != WM_SYSCOMMAND || (msg.wParam & 0xfff0) != SC_MINIMIZE) return false;
    instance->Minimize();
    if (result) *result = 0;
    return true;
}

ApplicationWindow::Private::Private(const QString& title) {
    window_.setTitle(title);
    window_.create();
    const HWND handle = HandleOf(window_);
    // A caption and a system menu with Minimise and Close, for the taskbar
    // button's menu; no border and no size, in the middle of the screen.
    SetWindowLongPtrW(handle, GWL_STYLE, WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
    SetWindowPos(handle, nullptr, GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadMainIcon(SM_CXICON)));
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(LoadMainIcon(SM_CXSMICON)));
    QCoreApplication::instance()->installNativeEventFilter(this);
    // Minimised, restored or closed from its taskbar button (Windows does
    // the first two itself and asks to close): the main window follows.
    window_.installEventFilter(this);
    QObject::connect(&window_, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        if (state == Qt::WindowMinimized)
            Minimize();
        else
            Restore();
    });
    instance = this;
}

ApplicationWindow::Private::~Private() {
    if (instance == this) instance = nullptr;
    // The window goes last, after the members it would report to.
    QObject::disconnect(&window_, nullptr, this, nullptr);
    window_.removeEventFilter(this);
    if (auto* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

void ApplicationWindow::Private::ShowOwned(QWidget& mainWindow, const std::function<void()>& show) {
    main_ = &mainWindow;
    mainWindow.installEventFilter(this);
    mainWindow.winId();
    // Qt makes a window's transient parent its owner as it shows it.
    mainWindow.windowHandle()->setTransientParent(&window_);
    show();
    // Shown by Windows alone: to Qt it stays a hidden window, so that it
    // keeps nothing open when the main window closes.
    ShowWindow(HandleOf(window_), SW_SHOWNOACTIVATE);
}

bool ApplicationWindow::Private::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        if (main_) main_->close();
        event->ignore();
        return true;
    }
    // An owned window is one Qt does not end the program for when it closes:
    // the main window closed (and not kept open by its close handler) ends it.
    if (watched == main_ && event->type() == QEvent::Close) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (main_ && !main_->isVisible()) QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    return false;
}

void ApplicationWindow::Private::Minimize() {
    if (main_) ShowWindow(HandleOf(*main_), SW_HIDE);
    if (!IsIconic(HandleOf(window_))) ShowWindow(HandleOf(window_), SW_MINIMIZE);
}

void ApplicationWindow::Private::Restore() {
    if (!main_) return;
    const HWND main = HandleOf(*main_);
    if (IsWindowVisible(main)) return;
    if (IsIconic(HandleOf(window_))) ShowWindow(HandleOf(window_), SW_RESTORE);
    // Minimised by other means than its Minimise (Windows+Down), the main
    // window is iconic as well as hidden: restored, not only shown.
    ShowWindow(main, SW_RESTORE);
    // Active again, Qt gives the keyboard back to the control that had it.
    SetForegroundWindow(main);
}

bool ApplicationWindow::Private::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType != "windows_generic_MSG") return false;
    const MSG& msg = *static_cast<const MSG*>(message);
    const HWND own = HandleOf(window_);
    const HWND main = main_ ? HandleOf(*main_) : nullptr;
    if (msg.hwnd == own && msg.message == WM_ACTIVATE && LOWORD(msg.wParam) != WA_INACTIVE && main &&
        IsWindowVisible(main)) {
        // Chosen in the task switcher or on the taskbar, or left active when
        // the main window was disabled for a message box: the main window is
        // the one to be active, or the box it has open.
        SetActiveWindow(GetLastActivePopup(main));
        if (result) *result = 0;  // none when the message came through the event loop
        return true;
    }
    return false;
}

}  // namespace ostracalc::platform
