// Test-only Qt plugin that the Windows end-to-end test loads into the shipped,
// unchanged ostracalc.exe through Qt's own plugin mechanism
// (QT_QPA_GENERIC_PLUGINS=ostracalcreadback, found through QT_PLUGIN_PATH).
//
// The display line and the message box text are drawn by Qt inside one native
// window each; no Windows control holds them, so another process cannot read
// them back (GetWindowText of the window gives its caption). Inside the
// process they are plain widgets. This plugin writes, to the file named by
// OSTRACALC_READBACK, one line per change:
//   display <text>        the display line's text, when first seen and on every change
//   box <caption>|<text>  a message box shown: the system's (found by a timer,
//                         whose messages the box's own loop dispatches too),
//                         or one Qt draws (its picture then in <file>.box.png
//                         half a second later)
//   boxkind <class> <icon> <buttons> <owner>
//                         the system box's window class, "error" if it shows
//                         the system's error icon, its buttons' captions
//                         joined by "+", "form" if the main window owns it
//   boxclosed             the message box hidden
//   focus <name>          the control that got the keyboard focus
//   frame <l> <t> <r> <b> screen <w> <h>
//                         the main window's frame as Windows has it
//                         (GetWindowRect) and the primary screen's size, when
//                         the window is first shown
//   icons <owner> <window>
//                         the big icons of the main window's owner (the
//                         application's window) and of the main window, each
//                         "mainicon" if it shows the executable's MAINICON,
//                         "other" if another picture, "none" if there is none;
//                         read here, as Wine draws no other process's icon
//   windowicon <n>        how many of the 1024 pixels of the main window's big
//                         icon, drawn at 32 x 32, differ from the picture
//                         named by OSTRACALC_READBACK_WINDOW_ICON (colour where
//                         opaque, and which are transparent); "none" when
//                         there is no icon or no such picture. Only when that
//                         variable is set
//   <message> <vk> <repeat>  each key message the program's message loop takes
//                         from its queue and hands its window (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
//                         WM_SYSKEYUP), its virtual-key code and lParam's bit 30
//                         (the key was already down)
// It only watches: it changes nothing and consumes no event.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "system_message_box.h"
#include "win32_icon_pixels.h"

namespace {

using namespace ostracalc::test;

class Readback : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Readback(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            qWarning("ostracalcreadback: cannot write %s", qPrintable(path));
            return;
        }
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now) Write(QStringLiteral("focus ") + now->objectName());
        });
        connect(&systemBoxes_, &QTimer::timeout, this, &Readback::LookForSystemBox);
        systemBoxes_.start(20);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                Write(QStringLiteral("box ") + box->windowTitle() + u'|' + box->text());
                // What Qt draws in the box, beside the log, for a screen
                // capture to be compared with.
                QTimer::singleShot(500, box, [this, box] { box->grab().save(file_.fileName() + ".box.png"); });
            } else if (widget->isWindow() && !display_) {
                display_ = widget->findChild<QLineEdit*>(QStringLiteral("EditNumbers"));
                if (display_) {
                    // Not when the plugin is made: Qt makes generic plugins
                    // before the event dispatcher, and a filter installed with
                    // no dispatcher is dropped.
                    qApp->installNativeEventFilter(this);
                    // Qt moves the native window after the show event: read
                    // its place once the event loop runs again.
                    QTimer::singleShot(0, widget, [this, widget] {
                        RECT frame;
                        GetWindowRect(reinterpret_cast<HWND>(widget->winId()), &frame);
                        Write(QStringLiteral("frame %1 %2 %3 %4 screen %5 %6")
                                  .arg(frame.left)
                                  .arg(frame.top)
                                  .arg(frame.right)
                                  .arg(frame.bottom)
                                  .arg(GetSystemMetrics(SM_CXSCREEN))
                                  .arg(GetSystemMetrics(SM_CYSCREEN)));
                        const HWND form = reinterpret_cast<HWND>(widget->winId());
                        Write(QStringLiteral("icons %1 %2").arg(IconKind(GetWindow(form, GW_OWNER)), IconKind(form)));
                        if (qEnvironmentVariableIsSet("OSTRACALC_READBACK_WINDOW_ICON")) {
                            const QImage picture(qEnvironmentVariable("OSTRACALC_READBACK_WINDOW_ICON"));
                            const auto icon = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, ICON_BIG, 0));
                            const int differing = PixelsDiffering(IconPixels(icon), PicturePixels(picture));
                            Write(QStringLiteral("windowicon ") +
                                  (differing < 0 ? QStringLiteral("none") : QString::number(differing)));
                        }
                    });
                    Write(QStringLiteral("display ") + display_->text());
                    connect(display_, &QLineEdit::textChanged, this,
                            [this](const QString& text) { Write(QStringLiteral("display ") + text); });
                }
            }
        } else if (event->type() == QEvent::Hide && qobject_cast<QMessageBox*>(widget)) {
            Write(QStringLiteral("boxclosed"));
        }
        return false;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        // Each key message the loop takes from the queue reaches the window
        // procedure once, where Qt hands it to this filter. (Qt 6.4's
        // dispatcher-level filter never sees them.)
        if (eventType != "windows_generic_MSG") return false;
        const MSG& msg = *static_cast<const MSG*>(message);
        const char* name = nullptr;
        switch (msg.message) {
            case WM_KEYDOWN: name = "WM_KEYDOWN"; break;
            case WM_KEYUP: name = "WM_KEYUP"; break;
            case WM_SYSKEYDOWN: name = "WM_SYSKEYDOWN"; break;
            case WM_SYSKEYUP: name = "WM_SYSKEYUP"; break;
            default: return false;
        }
        const bool wasDown = (msg.lParam >> 30) & 1;
        Write(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(msg.wParam).arg(int(wasDown)));
        return false;
    }

private:
    void Write(const QString& line) { file_.write(line.toUtf8() + '\n'); }

    static QString IconKind(HWND window) {
        const auto icon = window ? reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)) : nullptr;
        if (!icon) return QStringLiteral("none");
        const auto mainIcon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0));
        const bool same = mainIcon && IconPixels(icon) == IconPixels(mainIcon);
        if (mainIcon) DestroyIcon(mainIcon);
        return same ? QStringLiteral("mainicon") : QStringLiteral("other");
    }

    // The system's message box of this thread, shown or gone since last time.
    void LookForSystemBox() {
        const HWND found = SystemMessageBox();
        if (found == systemBox_) return;
        if (!found) {
            systemBox_ = nullptr;
            Write(QStringLiteral("boxclosed"));
            return;
        }
        systemBox_ = found;
        Write(QStringLiteral("box ") + WindowText(found) + u'|' + SystemMessageBoxText(found));
        const bool error = ShowsErrorIcon(found);
        QStringList buttons;
        for (HWND child = GetWindow(found, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (QString::fromWCharArray(name).compare(QLatin1String("Button"), Qt::CaseInsensitive) == 0)
                buttons << WindowText(child).remove(u'&');
        }
        const HWND owner = GetWindow(found, GW_OWNER);
        const bool byForm = display_ && owner == reinterpret_cast<HWND>(display_->window()->winId());
        Write(QStringLiteral("boxkind #32770 %1 %2 %3")
                  .arg(error ? QStringLiteral("error") : QStringLiteral("other"), buttons.join(u'+'),
                       byForm ? QStringLiteral("form") : QStringLiteral("other")));
    }

    QFile file_;
    QPointer<QLineEdit> display_;
    QTimer systemBoxes_;
    HWND systemBox_ = nullptr;
};

}  // namespace

class ReadbackPlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "readback_plugin.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("ostracalcreadback"), Qt::CaseInsensitive) != 0) return nullptr;
        return new Readback(qEnvironmentVariable("OSTRACALC_READBACK"));
    }
};

#include "readback_plugin.moc"
