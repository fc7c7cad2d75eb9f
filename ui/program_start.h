#pragma once

class QStyle;

namespace ostracalc {

// The program's start, around the construction of its QApplication; the
// memcheck session and the event-path benchmark start the same way.

// Before the QApplication exists: what Qt reads from the environment.
void PrepareEnvironment();

// The desktop's style, drawing button bevels and the error box's pictures
// once for all the controls and boxes that show the same, and the display
// line's panel once for all its paints.
QStyle* NewProgramStyle();

// Right after the QApplication exists, before the form is built: the style,
// the keyboard's auto-repeat mode and the application icon.
void SetUpApplication();

}  // namespace ostracalc
