/*
 * Places the client area before calling show, with nothing to ask beforehand.
 */
#include "window_placement.h"

namespace ostracalc::platform {

void PrepareToPlace() {}

void ShowCentred(QWidget& window, const std::function<void()>& show) {
    CentreClientArea(window);
    show();
}

}  // namespace ostracalc::platform
