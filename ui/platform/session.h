#pragma once

#include <QString>
#include <string>

namespace ostracalc::platform {

// Before the QApplication is made. Where the program needs a display and none
// is set, says so on standard error and returns false: Qt would abort with a
// message about platform plugins. A display that is set but cannot be
// reached then ends the program with the same message, naming the display,
// and exit code 1, instead of Qt's abort, which desktop crash reporters record
// as a crash.
bool CheckDisplay();

// Once the QApplication is made: the display was reached. What Qt said while
// reaching it is said now.
void DisplayReached();

// Before the QApplication is made: the window system to start on, unless the
// user chose one (QT_QPA_PLATFORM); on Windows, the light system colours
// whatever the desktop's dark mode.
void ChooseWindowSystem();

// The name the program was started by, or, started with none, its file's:
// it titles the program and names its window's class instance, which Qt
// leaves out for an empty name.
std::string StartedAs(int argc, char* argv[]);

// The file name the application title is taken from. Needs the application
// object.
QString TitleSource();

}  // namespace ostracalc::platform
