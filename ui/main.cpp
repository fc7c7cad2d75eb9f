#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Unit1.h"
#include "program_start.h"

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

}  // namespace

int main(int argc, char* argv[]) {
    if (!HasDisplay(argc, argv)) {
        // No remote-display server is suggested: Qt's VNC platform listens on
        // every network interface, without a password.
        std::fputs(
            "ostracalc: no display. Start it on a desktop (DISPLAY or WAYLAND_DISPLAY set); from another "
            "computer, start it through ssh -X, which shows the window on that computer's display.\n",
            stderr);
        return 1;
    }
    ostracalc::PrepareEnvironment();
    QApplication app(argc, argv);
    ostracalc::SetUpApplication();

    ostracalc::TForm1 form;  // sets Form1; FormCreate has run when it returns
    form.show();             // FormShow, then the window appears centred
    return app.exec();
}
