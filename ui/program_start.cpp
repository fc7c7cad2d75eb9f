#include "program_start.h"

#include <QApplication>
#include <QIcon>

#include "cached_panel_style.h"
#include "copied_controls_style.h"
#include "fresh_presses.h"
#include "session.h"
#include "shared_bevel_style.h"
#include "shared_icon_style.h"

namespace ostracalc {

void PrepareEnvironment() {
    // No control takes text input (the display line is read-only and digits
    // come from key releases), so an input method would never be used: not
    // loading one saves a plugin at start and, with the compose method, the
    // compose table at the first key press.
    qputenv("QT_IM_MODULE", "none");
    platform::ChooseWindowSystem();
}

QStyle* NewProgramStyle() {
    return new SharedIconStyle(new CopiedControlsStyle(new CachedPanelStyle(new SharedBevelStyle)));
}

void SetUpApplication() {
    // Desktops match the window to the installed desktop entry, whose icon is
    // the application icon, and show that icon on its taskbar button: on X11
    // by the class in WM_CLASS (the entry's StartupWMClass), which Qt takes
    // from the application's name, by default the name the program was
    // started by; on Wayland by the entry's name. Both stay the same however
    // the program was started.
    QApplication::setApplicationName(QStringLiteral("ostracalc"));
    QGuiApplication::setDesktopFileName(QStringLiteral(OSTRACALC_APP_ID));
    QApplication::setStyle(NewProgramStyle());
    platform::RequestDetectableAutoRepeat();
    // The picture comes from ostracalc_resources, which each executable links.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
}

}  // namespace ostracalc
