#include "session.h"

#include <QCoreApplication>

namespace ostracalc::platform {

// Qt's own platform for this system: nothing to check or choose.
bool CheckDisplay() { return true; }
void DisplayReached() {}
void ChooseWindowSystem() {}

std::string StartedAs(int argc, char* argv[]) {
    if (argc > 0 && argv[0] && *argv[0]) return argv[0];
    return "ostracalc";
}

QString TitleSource() {
    const QString startedAs = QCoreApplication::arguments().value(0);
    return startedAs.isEmpty() ? QCoreApplication::applicationFilePath() : startedAs;
}

}  // namespace ostracalc::platform
