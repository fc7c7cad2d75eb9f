#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "Unit1.h"
#include "program_start.h"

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
    // started by, which titles it, and nothing else, so that none of Qt's own
    // options (-style, -reverse, -platform, -geometry, -qwindowtitle, ...)
    // acts on the window. A start with no name at all gets the program's.
    static char ownName[] = "ostracalc";
    char* qtArgv[] = {argc > 0 && argv[0] && *argv[0] ? argv[0] : ownName, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    ostracalc::SetUpApplication();

    ostracalc::TForm1 form;  // sets Form1; FormCreate has run when it returns
    form.show();             // FormShow, then the window appears centred
    return app.exec();
}
