#pragma once

#include <QString>

namespace ostracalc {

// The application's title, taken from the file the program was started from:
// its name without folder, cut before the first ".", and every character after
// the first in lower case ("C:\\Tools\\MYCALC.EXE" gives "Mycalc"). It captions
// the program's message boxes.
QString ApplicationTitle(const QString& executablePath);

// This program's title. On Windows it comes from the module's file name; on
// other systems from the name the program was started by (argv[0]), which
// keeps the name of a link it was started through. Needs the application
// object.
QString ApplicationTitle();

}  // namespace ostracalc
