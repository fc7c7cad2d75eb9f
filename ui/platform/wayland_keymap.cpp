#include "wayland_keymap.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <cstring>

namespace ostracalc::wayland {
namespace {

// The compositor's keyboard map, received on a connection of this program's
// own: Qt keeps its keyboard to itself. A compositor sends the map to every
// keyboard of every client when the map changes (another keyboard typed, a
// new layout set), and before the key events that use it, so a round trip
// before a lookup makes the map the one the event was typed with.
class KeymapListener final : public QObject {
public:
    KeymapListener() : QObject(QCoreApplication::instance()) {
        display_ = wl_display_connect(nullptr);
        if (!display_) return;
        registry_ = wl_display_get_registry(display_);
        wl_registry_add_listener(registry_, &kRegistryListener, this);
        // The seat, then the keyboard and its map.
        wl_display_roundtrip(display_);
        wl_display_roundtrip(display_);
    }
    ~KeymapListener() override {
        if (keyboard_) wl_keyboard_destroy(keyboard_);
        if (seat_) wl_seat_destroy(seat_);
        if (registry_) wl_registry_destroy(registry_);
        if (display_) wl_display_disconnect(display_);
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    KeymapListener(const KeymapListener&) = delete;
    KeymapListener& operator=(const KeymapListener&) = delete;

    // A round trip at every look, even at the same event seen again on its
    // way to another object: events carry no mark of which map they were
    // typed with (a virtual keyboard may give every event the same time).
    xkb_keymap* CurrentKeymap() {
        if (!display_ || wl_display_roundtrip(display_) < 0) return nullptr;
        return keymap_;
    }

private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<KeymapListener*>(data);
        if (self->seat_ || std::strcmp(interface, wl_seat_interface.name) != 0) return;
        // Version 4 brings the repeat settings, the last keyboard event this
        // listener has to take; nothing later is used.
        self->seat_ =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 4)));
        wl_seat_add_listener(self->seat_, &kSeatListener, self);
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Capabilities(void* data, wl_seat*, uint32_t capabilities) {
        auto* self = static_cast<KeymapListener*>(data);
        const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (hasKeyboard && !self->keyboard_) {
            self->keyboard_ = wl_seat_get_keyboard(self->seat_);
            wl_keyboard_add_listener(self->keyboard_, &kKeyboardListener, self);
        } else if (!hasKeyboard && self->keyboard_) {
            wl_keyboard_destroy(self->keyboard_);
            self->keyboard_ = nullptr;
        }
    }
    static void SeatName(void*, wl_seat*, const char*) {}

    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        auto* self = static_cast<KeymapListener*>(data);
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (text != MAP_FAILED) {
                if (!self->context_) self->context_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
                // The text ends with a NUL, which the size counts.
                xkb_keymap* fresh =
                    self->context_ ? xkb_keymap_new_from_buffer(self->context_, static_cast<const char*>(text),
                                                                std::strlen(static_cast<const char*>(text)),
                                                                XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS)
                                   : nullptr;
                munmap(text, size);
                if (fresh) {
                    xkb_keymap_unref(self->keymap_);
                    self->keymap_ = fresh;
                }
            }
        }
        close(fd);
    }
    static void Enter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
    static void Leave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
    static void Key(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void Modifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}

    static constexpr wl_registry_listener kRegistryListener{Global, GlobalRemove};
    static constexpr wl_seat_listener kSeatListener{Capabilities, SeatName};
    static constexpr wl_keyboard_listener kKeyboardListener{Keymap, Enter, Leave, Key, Modifiers, RepeatInfo};

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

KeymapListener* Listener() {
    static QPointer<KeymapListener> listener;
    if (!listener) listener = new KeymapListener;
    return listener.data();
}

}  // namespace

xkb_keymap* CompositorKeymap() {
    if (!QCoreApplication::instance() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    return Listener()->CurrentKeymap();
}

}  // namespace ostracalc::wayland
