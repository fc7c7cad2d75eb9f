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
//                         (each of the system's boxes once: a box opened
//                         inside another is a line of its own)
//   boxkind <class> <icon> <buttons> <owner>
//                         the system box's window class, "error" if it shows
//                         the system's error icon, its buttons' captions
//                         joined by "+", "form" if the main window owns it
//   boxok <x> <y>         the screen point in the middle of its OK button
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
//   colour <where>.<role> <qt> <system>
//                         a colour of the main window as Qt has it and the
//                         system colour a Win32 window draws it in (#rrggbb
//                         each): the form's Window and WindowText, the
//                         display line's Base and Text, a button's Button
//   scheme <light|dark|unknown|none>
//                         the colour scheme Qt reports (none: Qt before 6.5)
//   darkmode frames <0|1> style <0|1>
//                         whether Qt's windows platform follows the desktop's
//                         dark mode in the title bars it asks Windows for, and
//                         in its palette
//   scale <ratio> <width> <height>
//                         the main window's device pixel ratio and its size
//                         in Qt's (logical) pixels
//   icon <window|application> <small|big> <size> <stray>
//                         each icon Windows has for the main window and for
//                         the application's window: its size in pixels, and
//                         how many of its pixels have a colour or a
//                         transparency its drawing (window.xpm, mainicon.xpm)
//                         has nowhere, which smooth scaling makes and
//                         scaling by whole pixels does not
//   <message> <vk> <repeat>  each key message the program's message loop takes
//                         from its queue and hands its window (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN,
//                         WM_SYSKEYUP), its virtual-key code and lParam's bit 30
//                         (the key was already down); and each WM_CHAR, its
//                         character code in place of the virtual-key code
//   formiconic            the main window was minimised itself (WM_SIZE,
//                         SIZE_MINIMIZED)
//   stalled <vk>, resumed the loop held up at a key release (below)
// It watches and changes nothing, with one exception a test asks for: when the
// file <file>.stall holds a virtual-key code, the next WM_KEYUP of that key
// holds the program's message loop up ("stalled"; the file is removed) until
// the file <file>.go appears (removed too; at most 20 s), as a busy machine
// would, so that what the test types and clicks meanwhile waits in the queue
// behind that key's release.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

// QWindowsApplication, the windows platform's settings.
#include <QtGui/private/qguiapplication_p.h>

#include "system_message_box.h"
#include "win32_icon_pixels.h"

namespace {

using namespace ostracalc::test;

// A 32 x 32 picture whose pixels are opaque or transparent (an XPM drawing)
// as IconPixels gives an icon: what it shows drawn on black and on white.
// Empty for a picture of another size.
std::vector<unsigned> PicturePixels(const QImage& picture) {
    std::vector<unsigned> pixels;
    if (picture.size() != QSize(32, 32)) return pixels;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (const unsigned background : {0x000000u, 0xffffffu}) {
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb pixel = argb.pixel(x, y);
                pixels.push_back(qAlpha(pixel) ? pixel & 0xffffff : background);
            }
        }
    }
    return pixels;
}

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
                        WriteLookAndScale(*widget);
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
        if (msg.message == WM_SIZE && msg.wParam == SIZE_MINIMIZED && display_ &&
            msg.hwnd == reinterpret_cast<HWND>(display_->window()->winId()))
            Write(QStringLiteral("formiconic"));
        const char* name = nullptr;
        switch (msg.message) {
            case WM_KEYDOWN: name = "WM_KEYDOWN"; break;
            case WM_KEYUP: name = "WM_KEYUP"; break;
            case WM_SYSKEYDOWN: name = "WM_SYSKEYDOWN"; break;
            case WM_SYSKEYUP: name = "WM_SYSKEYUP"; break;
            case WM_CHAR: name = "WM_CHAR"; break;
            default: return false;
        }
        const bool wasDown = (msg.lParam >> 30) & 1;
        Write(QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(msg.wParam).arg(int(wasDown)));
        if (msg.message == WM_KEYUP) StallIfAsked(int(msg.wParam));
        return false;
    }

private:
    void Write(const QString& line) { file_.write(line.toUtf8() + '\n'); }

    void StallIfAsked(int virtualKey) {
        QFile stall(file_.fileName() + ".stall");
        if (!stall.open(QIODevice::ReadOnly)) return;
        const bool asked = stall.readAll().trimmed().toInt() == virtualKey;
        stall.close();
        if (!asked) return;
        stall.remove();
        Write(QStringLiteral("stalled %1").arg(virtualKey));
        const QString go = file_.fileName() + ".go";
        for (int waited = 0; waited < 20000 && !QFile::exists(go); waited += 10) Sleep(10);
        QFile::remove(go);
        Write(QStringLiteral("resumed"));
    }

    // The colours, the scale and the icons the main window is shown with.
    void WriteLookAndScale(QWidget& form) {
        const auto name = [](const QColor& color) { return color.name(); };
        const auto system = [](int index) {
            const COLORREF c = GetSysColor(index);
            return QColor(GetRValue(c), GetGValue(c), GetBValue(c)).name();
        };
        const QWidget* button = form.findChild<QWidget*>(QStringLiteral("BitBtn7"));
        Write(QStringLiteral("colour form.Window %1 %2")
                  .arg(name(form.palette().color(QPalette::Window)), system(COLOR_BTNFACE)));
        Write(QStringLiteral("colour form.WindowText %1 %2")
                  .arg(name(form.palette().color(QPalette::WindowText)), system(COLOR_WINDOWTEXT)));
        Write(QStringLiteral("colour display.Base %1 %2")
                  .arg(name(display_->palette().color(QPalette::Base)), system(COLOR_WINDOW)));
        Write(QStringLiteral("colour display.Text %1 %2")
                  .arg(name(display_->palette().color(QPalette::Text)), system(COLOR_WINDOWTEXT)));
        if (button)
            Write(QStringLiteral("colour button.Button %1 %2")
                      .arg(name(button->palette().color(QPalette::Button)), system(COLOR_BTNFACE)));
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        const auto scheme = QGuiApplication::styleHints()->colorScheme();
        Write(QStringLiteral("scheme ") + (scheme == Qt::ColorScheme::Light  ? QStringLiteral("light")
                                           : scheme == Qt::ColorScheme::Dark ? QStringLiteral("dark")
                                                                             : QStringLiteral("unknown")));
#else
        Write(QStringLiteral("scheme none"));
#endif
        using QWindowsApplication = QNativeInterface::Private::QWindowsApplication;
        if (const auto* windows = qGuiApp->nativeInterface<QWindowsApplication>()) {
            const auto handling = windows->darkModeHandling();
            Write(QStringLiteral("darkmode frames %1 style %2")
                      .arg(int(handling.testFlag(QWindowsApplication::DarkModeWindowFrames)))
                      .arg(int(handling.testFlag(QWindowsApplication::DarkModeStyle))));
        }
        Write(QStringLiteral("scale %1 %2 %3").arg(form.devicePixelRatioF()).arg(form.width()).arg(form.height()));
        const HWND handle = reinterpret_cast<HWND>(form.winId());
        const QImage windowDrawing(QStringLiteral(":/icons/window.xpm"));
        const QImage mainDrawing(QStringLiteral(":/icons/mainicon.xpm"));
        for (const auto& [which, window, drawing] :
             {std::tuple{"window", handle, &windowDrawing},
              std::tuple{"application", GetWindow(handle, GW_OWNER), &mainDrawing}}) {
            for (const auto& [size, kind] : {std::pair{"small", ICON_SMALL}, std::pair{"big", ICON_BIG}}) {
                const auto icon = window ? reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, kind, 0)) : nullptr;
                const QImage image = icon ? QImage::fromHICON(icon) : QImage();
                Write(QStringLiteral("icon %1 %2 %3 %4")
                          .arg(QLatin1String(which), QLatin1String(size))
                          .arg(image.isNull() ? QStringLiteral("none") : QString::number(image.width()))
                          .arg(StrayColours(image, *drawing)));
            }
        }
    }

    // How many pixels SHOWN draws (not wholly transparent) in a colour or a
    // transparency no pixel of the drawing DRAWN has: the drawing has only
    // opaque and transparent pixels.
    static int StrayColours(const QImage& shown, const QImage& drawn) {
        const QImage image = shown.convertToFormat(QImage::Format_ARGB32);
        const QImage drawing = drawn.convertToFormat(QImage::Format_ARGB32);
        QSet<QRgb> colours;
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x)
                if (qAlpha(drawing.pixel(x, y)) == 255) colours.insert(drawing.pixel(x, y));
        int stray = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) != 0 && (qAlpha(pixel) != 255 || !colours.contains(pixel))) ++stray;
            }
        return stray;
    }

    static QString IconKind(HWND window) {
        const auto icon = window ? reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)) : nullptr;
        if (!icon) return QStringLiteral("none");
        const auto mainIcon =
            static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 32, 32, 0));
        const bool same = mainIcon && IconPixels(icon) == IconPixels(mainIcon);
        if (mainIcon) DestroyIcon(mainIcon);
        return same ? QStringLiteral("mainicon") : QStringLiteral("other");
    }

    // The system's message boxes of this thread, shown or gone since last time.
    void LookForSystemBox() {
        const std::vector<HWND> found = SystemMessageBoxes();
        for (HWND box : shownBoxes_) {
            if (std::find(found.begin(), found.end(), box) == found.end()) Write(QStringLiteral("boxclosed"));
        }
        for (HWND box : found) {
            if (std::find(shownBoxes_.begin(), shownBoxes_.end(), box) == shownBoxes_.end()) Describe(box);
        }
        shownBoxes_ = found;
    }

    void Describe(HWND box) {
        Write(QStringLiteral("box ") + WindowText(box) + u'|' + SystemMessageBoxText(box));
        const bool error = ShowsErrorIcon(box);
        QStringList buttons;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t name[16] = {};
            GetClassNameW(child, name, 16);
            if (QString::fromWCharArray(name).compare(QLatin1String("Button"), Qt::CaseInsensitive) == 0)
                buttons << WindowText(child).remove(u'&');
        }
        const HWND owner = GetWindow(box, GW_OWNER);
        const bool byForm = display_ && owner == reinterpret_cast<HWND>(display_->window()->winId());
        Write(QStringLiteral("boxkind #32770 %1 %2 %3")
                  .arg(error ? QStringLiteral("error") : QStringLiteral("other"), buttons.join(u'+'),
                       byForm ? QStringLiteral("form") : QStringLiteral("other")));
        RECT ok;
        if (const HWND button = GetDlgItem(box, IDOK); button && GetWindowRect(button, &ok))
            Write(QStringLiteral("boxok %1 %2").arg((ok.left + ok.right) / 2).arg((ok.top + ok.bottom) / 2));
    }

    QFile file_;
    QPointer<QLineEdit> display_;
    QTimer systemBoxes_;
    std::vector<HWND> shownBoxes_;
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
