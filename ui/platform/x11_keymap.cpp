#include "x11_keymap.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <cstdlib>
// xcb's XKB header names a field `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "x11_connection.h"

namespace ostracalc::x11 {
namespace {

bool SetUpXkb(xcb_connection_t* connection, uint8_t* eventBase) {
    return xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                       XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, eventBase, nullptr) != 0;
}

// The server's keyboard map, read once and again after the server says it
// changed (Qt selects those notifications on its connection; this only looks).
// It lives as a child of the application, so a new application reads anew.
class KeymapCache final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit KeymapCache(xcb_connection_t* connection)
        : QObject(QCoreApplication::instance()), connection_(connection) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~KeymapCache() override {
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    KeymapCache(const KeymapCache&) = delete;
    KeymapCache& operator=(const KeymapCache&) = delete;

    xcb_connection_t* Connection() const { return connection_; }

    xkb_keymap* Keymap() {
        if (stale_) Reload();
        return keymap_;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        // An XKB event carries its own kind in the byte after the event code.
        const bool xkbMapChange = eventBase_ != 0 && kind == eventBase_ &&
                                  (event->pad0 == XCB_XKB_NEW_KEYBOARD_NOTIFY || event->pad0 == XCB_XKB_MAP_NOTIFY);
        if (kind == XCB_MAPPING_NOTIFY || xkbMapChange) stale_ = true;
        return false;
    }

private:
    void Reload() {
        // A failed read is not retried on every key: the next map change will.
        stale_ = false;
        if (eventBase_ == 0 && !SetUpXkb(connection_, &eventBase_)) return;
        const int32_t device = xkb_x11_get_core_keyboard_device_id(connection_);
        if (device == -1) return;
        if (!context_) context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        if (!context_) return;
        xkb_keymap* fresh = xkb_x11_keymap_new_from_device(context_, connection_, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
        if (!fresh) return;
        xkb_keymap_unref(keymap_);
        keymap_ = fresh;
    }

    xcb_connection_t* connection_;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    uint8_t eventBase_ = 0;
    bool stale_ = true;
};

KeymapCache* CacheFor(xcb_connection_t* connection) {
    static QPointer<KeymapCache> cache;
    if (!cache || cache->Connection() != connection) {
        delete cache.data();
        cache = new KeymapCache(connection);
    }
    return cache.data();
}

}  // namespace

xkb_keymap* ServerKeymap() {
    xcb_connection_t* connection = Connection();
    if (!connection || !QCoreApplication::instance()) return nullptr;
    return CacheFor(connection)->Keymap();
}

}  // namespace ostracalc::x11
