#pragma once

class QColor;
class QWidget;

namespace ostracalc {

// WCAG 2's relative luminance of a colour (0 black, 1 white) and the contrast
// ratio of two colours (1 to 21; text wants 4.5 or more).
double RelativeLuminance(const QColor& colour);
double ContrastRatio(const QColor& a, const QColor& b);

// Whether each channel is at least mid grey's (0x80): such a colour is too
// light for white text (its luminance is 0.216 or more, and white reads at
// 4.5:1 only on 0.183 or less). A test that needs no luminance, whose powers
// would be the only call into the maths library at start.
bool LighterThanMidGrey(const QColor& colour);

// The form's caption colours (blue digits and operators, red Clear and
// Backspace) are made for the light button face of the usual desktop, where
// they stay as they are. Under a dark desktop theme (or Windows' dark mode,
// where Qt follows it) the faces turn dark grey and pure blue on them is
// barely readable: where the style draws the panel's button faces dark, their
// captions are lightened in their own hue until they stand out from the face
// at 7:1, and greyed captions are a plain grey at 5:1; so an enabled caption
// reads better than a greyed one, and stays coloured. Read once: a colour
// scheme changed while the calculator runs reaches it at the next start.
void KeepCaptionsReadable(QWidget& panel);

}  // namespace ostracalc
