#pragma once

class QWidget;

namespace ostracalc::platform {

// On X11 Qt hands a frame to the X server in memory it shares with it, and
// before it paints over pixels the server may not have read yet it waits for
// the server (a round trip). Since every key repaints the display line, that
// wait came first in each key's frame, before any of its painting. Made once
// `window` has painted nothing for a moment after a frame, the same wait holds
// up no key. Elsewhere this does nothing.
void HandOverFramesWhenIdle(QWidget& window);

}  // namespace ostracalc::platform
