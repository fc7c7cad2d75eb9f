#include "session.h"

#include <QCoreApplication>
#include <QList>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace ostracalc::platform {
namespace {

QString Variable(const char* name) { return qEnvironmentVariable(name); }

// No remote-display server is suggested: Qt's VNC platform listens on every
// network interface, without a password.
constexpr char kHowToStart[] =
    "Start it on a desktop (DISPLAY or WAYLAND_DISPLAY set); from another computer, start it through ssh -X, "
    "which shows the window on that computer's display.\n";

// The displays that are set, as a user would name them: ":99 (DISPLAY)".
QString DisplaysSet() {
    QStringList displays;
    if (!Variable("WAYLAND_DISPLAY").isEmpty())
        displays << Variable("WAYLAND_DISPLAY") + QLatin1String(" (WAYLAND_DISPLAY)");
    if (!Variable("DISPLAY").isEmpty()) displays << Variable("DISPLAY") + QLatin1String(" (DISPLAY)");
    return displays.join(QLatin1String(" nor "));
}

// What Qt says while it reaches the display, held until it is reached: when it
// is not, Qt's messages (a plugin that "could not be loaded", reinstalling the
// application) would only mislead.
struct HeldMessage {
    QtMsgType type;
    const char* category;  // Qt's categories are string literals
    QString text;
};
QList<HeldMessage> held;
QtMessageHandler previous = nullptr;

// What Qt's X11 and Wayland platforms say when they cannot connect.
bool ConnectionFailed() {
    return std::any_of(held.begin(), held.end(), [](const HeldMessage& message) {
        return message.text.contains(QLatin1String("could not connect to display")) ||
               message.text.contains(QLatin1String("Failed to create wl_display"));
    });
}

void ReplayHeld() {
    for (const HeldMessage& message : std::exchange(held, {}))
        previous(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category), message.text);
}

void WhileReachingDisplay(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held.append({type, context.category, text});
        return;
    }
    if (!ConnectionFailed()) {
        // Some other failure (a platform plugin missing): Qt says what it is.
        ReplayHeld();
        previous(type, context, text);
        return;
    }
    const QString tried = DisplaysSet();
    if (tried.isEmpty())
        std::fprintf(stderr, "ostracalc: no display. %s", kHowToStart);
    else
        std::fprintf(stderr, "ostracalc: cannot reach the display %s. %s", tried.toLocal8Bit().constData(),
                     kHowToStart);
    std::_Exit(1);
}

}  // namespace

bool CheckDisplay() {
    // A platform the user chose (offscreen, vnc, ...) may need no display.
    if (Variable("QT_QPA_PLATFORM").isEmpty() && DisplaysSet().isEmpty()) {
        std::fprintf(stderr, "ostracalc: no display. %s", kHowToStart);
        return false;
    }
    previous = qInstallMessageHandler(WhileReachingDisplay);
    return true;
}

void DisplayReached() {
    if (!previous) return;
    qInstallMessageHandler(previous);
    ReplayHeld();
    previous = nullptr;
}

void ChooseWindowSystem() {
    // On a Wayland session the window is the compositor's own client: drawn
    // at the output's scale (XWayland scales an X window's pixels, blurred at
    // 125 or 150 %), kept at its fixed size, keys named by the compositor's
    // keyboard map. X11 where Wayland's platform plugin is missing or fails,
    // and on an X11 session; a platform the user chose stands.
    if (!Variable("QT_QPA_PLATFORM").isEmpty()) return;
    if (!Variable("WAYLAND_DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "wayland;xcb");
    else if (!Variable("DISPLAY").isEmpty())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

std::string StartedAs(int argc, char* argv[]) {
    if (argc > 0 && argv[0] && *argv[0]) return argv[0];
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return file.string();
    return "ostracalc";
}

// The name the program was started by (argv[0]), which keeps the name of a
// link it was started through, where Qt's applicationFilePath() follows the
// link to the file.
QString TitleSource() {
    const QString startedAs = QCoreApplication::arguments().value(0);
    return startedAs.isEmpty() ? QCoreApplication::applicationFilePath() : startedAs;
}

}  // namespace ostracalc::platform
