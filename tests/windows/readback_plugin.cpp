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
//   box <caption>|<text>  a message box shown
//   boxclosed             the message box hidden
//   <message> <vk> <repeat>  each key message the program's message loop takes
//                         from its queue (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
//                         WM_SYSKEYUP), its virtual-key code and lParam's bit 30
//                         (the key was already down)
// It only watches: it changes nothing and consumes no event.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

namespace {

class Readback : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Readback(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
            qWarning("ostracalcreadback: cannot write %s", qPrintable(path));
            return;
        }
        qApp->installEventFilter(this);
        qApp->installNativeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(widget)) {
                Write(QStringLiteral("box ") + box->windowTitle() + u'|' + box->text());
            } else if (widget->isWindow() && !display_) {
                display_ = widget->findChild<QLineEdit*>(QStringLiteral("EditNumbers"));
                if (display_) {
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
        // The dispatcher's filter sees each queued message once, as the loop takes it.
        if (eventType != "windows_dispatcher_MSG") return false;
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

    QFile file_;
    QPointer<QLineEdit> display_;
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
