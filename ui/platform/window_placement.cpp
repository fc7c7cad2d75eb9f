/*
 * Centres the client rectangle, its size unchanged, on the virtual desktop that spans all sibling
 * screens; without a screen nothing moves.
 */
#include "window_placement.h"

#include <QScreen>
#include <QWidget>

namespace ostracalc::platform {

void CentreClientArea(QWidget& window) {
    const QScreen* desktop = window.screen();
    if (!desktop) return;
    QRect client = window.geometry();
    client.moveCenter(desktop->virtualGeometry().center());
    window.setGeometry(client);
}

}  // namespace ostracalc::platform
