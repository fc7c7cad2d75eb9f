/*
 * Looks a key up in the keymap of the window system Qt runs on, and gives zeros on any other
 * platform or before the application object exists.
 */
#include "keyboard_map.h"

#include <QGuiApplication>

#include "wayland_keymap.h"
#include "x11_keymap.h"
#include "xkb_lookup.h"

namespace ostracalc::platform {

KeymapKey KeymapKeysyms(quint32 keycode, quint32 nativeModifiers, quint32 typedKeysym) {
    if (!QCoreApplication::instance()) return {};
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) {
        // Bits 13 and 14 of an X key event's state hold the group: 0x2000 gives 1.
        const quint32 group = (nativeModifiers >> 13) & 3;
        return xkb::KeymapKeysyms(x11::ServerKeymap(), keycode, group);
    }
    if (name.startsWith(QLatin1String("wayland"))) {
        // Qt does not pass on Wayland's layout index; the typed keysym tells it.
        xkb_keymap* keymap = wayland::CompositorKeymap();
        return xkb::KeymapKeysyms(keymap, keycode, xkb::LayoutTyping(keymap, keycode, typedKeysym));
    }
    return {};
}

}  // namespace ostracalc::platform
