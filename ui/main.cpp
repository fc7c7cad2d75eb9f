#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Unit1.h"
#include "program_start.h"
#ifdef Q_OS_WIN
#include "application_title.h"
#include "win32_application_window.h"
#endif

namespace {

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Without a display Qt aborts with a message about platform plugins; say what is needed instead.
bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }
#else
bool HasDisplay() { return true; }
#endif

// The name the program was started by, or, started with none, its file's:
// it titles the program and names its window's class instance, which Qt
// leaves out for an empty name.
std::string StartedAs(int argc, char* argv[]) {
    if (argc > 0 && argv[0] && *argv[0]) return argv[0];
#ifdef Q_OS_LINUX
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return file.string();
#endif
    return "ostracalc";
}

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay()) {
        // No remote-display server is suggested: Qt's VNC platform listens on
        // every network interface, without a password.
        std::fputs(
            "ostracalc: no display. Start it on a desktop (DISPLAY or WAYLAND_DISPLAY set); from another "
            "computer, start it through ssh -X, which shows the window on that computer's display.\n",
            stderr);
        return 1;
    }
    ostracalc::PrepareEnvironment();
    // The program takes no command line. Qt gets the name the program was
    // started by and nothing else, so that none of Qt's own options (-style,
    // -reverse, -platform, -geometry, -qwindowtitle, ...) acts on the window.
    std::string startedAs = StartedAs(argc, argv);
    char* qtArgv[] = {startedAs.data(), nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    ostracalc::SetUpApplication();
#ifdef Q_OS_WIN
    // The application's window, with the taskbar button, before the form.
    ostracalc::win32::ApplicationWindow applicationWindow(ostracalc::ApplicationTitle());
#endif

    // The one window; FormCreate has run when it is made. It goes before the
    // application object does.
    ostracalc::Form1 = new ostracalc::TForm1;
    ostracalc::Form1->show();  // FormShow, then the window appears centred
    const int exitCode = app.exec();
    delete ostracalc::Form1;
    return exitCode;
}
