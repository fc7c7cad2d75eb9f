#include "program_start.h"

#include <QApplication>
#include <QIcon>

#include "key_routing.h"
#include "shared_bevel_style.h"

namespace ostracalc {

void PrepareEnvironment() {
    // No control takes text input (the display line is read-only and digits
    // come from key releases), so an input method would never be used: not
    // loading one saves a plugin at start and, with the compose method, the
    // compose table at the first key press.
    qputenv("QT_IM_MODULE", "none");
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Keys are mapped to the physical key through the X keyboard map, and a
    // held key is kept to one release by the X server's detectable auto-repeat.
    // On a Wayland session with XWayland, run on X11 so both hold, unless the
    // user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
#endif
}

void SetUpApplication() {
    QApplication::setStyle(new SharedBevelStyle);
    RequestDetectableAutoRepeat();
    // The picture comes from ostracalc_resources, which each executable links.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
}

}  // namespace ostracalc
