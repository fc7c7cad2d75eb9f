#pragma once

#include <QString>

namespace ostracalc {

// The application's title, taken from the file the program was started from:
// its name without folder, cut before the first ".", and every character after
// the first in lower case ("C:\\Tools\\MYCALC.EXE" gives "Mycalc"). It captions
// the program's message boxes.
QString ApplicationTitle(const QString& executablePath);

}  // namespace ostracalc
