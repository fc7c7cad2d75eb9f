#include "session.h"

#include <QCoreApplication>

namespace ostracalc::platform {

// Windows always has its desktop: nothing to check or choose.
bool CheckDisplay() { return true; }
void DisplayReached() {}
void ChooseWindowSystem() {}

std::string StartedAs(int argc, char* argv[]) {
    if (argc > 0 && argv[0] && *argv[0]) return argv[0];
    return "ostracalc";
}

// The module's file name, as Windows programs take their title from it.
QString TitleSource() { return QCoreApplication::applicationFilePath(); }

}  // namespace ostracalc::platform
