#include "session.h"

#include <QByteArray>
#include <QCoreApplication>

namespace ostracalc::platform {

// Windows always has its desktop: nothing to check.
bool CheckDisplay() { return true; }
void DisplayReached() {}

// Qt's windows platform, without its dark-mode handling: in the desktop's
// dark mode a Win32 program keeps its light system colours and title bar,
// where Qt 6.4 would darken the title bar and Qt 6.5 and later the palette
// too. The user's choice of platform is kept, and gets the option unless it
// names a dark mode itself.
void ChooseWindowSystem() {
    QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty()) platform = "windows";
    if (platform.split(':').first() != "windows" || platform.contains(":darkmode=")) return;
    qputenv("QT_QPA_PLATFORM", platform + ":darkmode=0");
}

std::string StartedAs(int argc, char* argv[]) {
    if (argc > 0 && argv[0] && *argv[0]) return argv[0];
    return "ostracalc";
}

// The module's file name, as Windows programs take their title from it.
QString TitleSource() { return QCoreApplication::applicationFilePath(); }

}  // namespace ostracalc::platform
