#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QStyleOption>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Unit1.h"
#include "key_routing.h"

namespace {

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display Qt aborts with a message about platform plugins; say what is needed instead.
bool HasDisplay(int argc, char* argv[]) {
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return true;
    }
    return false;
}
#else
bool HasDisplay(int, char*[]) { return true; }
#endif

// Styles that cache button bevels (Fusion, the default here, among them) key
// each bevel on the button's whole palette. The blue and red captions give
// every button a palette of its own, so all 29 bevels were drawn one by one
// at start instead of once per size: about 6 % of the instructions to the
// first frame. A bevel whose palette differs from the application's only in
// the caption colour looks the same drawn with the application's palette,
// which all buttons share. The style itself stays the desktop's.
class SharedBevelStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        if (element == PE_PanelButtonCommand && button && OnlyCaptionColourDiffers(button->palette)) {
            QStyleOptionButton shared = *button;
            shared.palette = QGuiApplication::palette();
            QProxyStyle::drawPrimitive(element, &shared, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static bool OnlyCaptionColourDiffers(const QPalette& palette) {
        const QPalette application = QGuiApplication::palette();
        if (palette.isCopyOf(application)) return false;
        QPalette same = palette;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            same.setBrush(group, QPalette::ButtonText, application.brush(group, QPalette::ButtonText));
        }
        return same == application;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay(argc, argv)) {
        std::fputs(
            "ostracalc: no display. Start it on a desktop (DISPLAY or WAYLAND_DISPLAY set), or serve the window "
            "over VNC with QT_QPA_PLATFORM=vnc:port=5900 (no password, open on every network interface) and "
            "connect a VNC viewer to localhost:5900.\n",
            stderr);
        return 1;
    }
    // No control takes text input (the display line is read-only and digits
    // come from key releases), so an input method would never be used: not
    // loading one saves a plugin at start and, with the compose method, the
    // compose table at the first key press.
    qputenv("QT_IM_MODULE", "none");
    QApplication app(argc, argv);
    QApplication::setStyle(new SharedBevelStyle);
    ostracalc::RequestDetectableAutoRepeat();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));

    ostracalc::TForm1 form;  // sets Form1; FormCreate has run when it returns
    form.show();             // FormShow, then the window appears centred
    return app.exec();
}
