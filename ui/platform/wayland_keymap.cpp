#include "wayland_keymap.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace ostracalc::wayland {
namespace {

// libwayland-client, opened when a map is first asked for on Wayland, where
// Qt has it loaded already: linked, it and libffi would be loaded into every
// X11 session too, some 100 KiB of resident pages for nothing. So the
// protocol's calls, which its header makes inline over these, are made here.
class Client {
public:
    // Null where the library or one of its names is missing.
    static const Client* Get() {
        static const Client client;
        return client.proxyDestroy ? &client : nullptr;
    }

    wl_display* (*displayConnect)(const char*) = nullptr;
    void (*displayDisconnect)(wl_display*) = nullptr;
    int (*displayRoundtrip)(wl_display*) = nullptr;

    wl_registry* GetRegistry(wl_display* display) const {
        return reinterpret_cast<wl_registry*>(
            New(reinterpret_cast<wl_proxy*>(display), WL_DISPLAY_GET_REGISTRY, registryInterface));
    }
    void* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version) const {
        return proxyMarshalFlags(reinterpret_cast<wl_proxy*>(registry), WL_REGISTRY_BIND, interface, version, 0, name,
                                 interface->name, version, nullptr);
    }
    wl_keyboard* GetKeyboard(wl_seat* seat) const {
        return reinterpret_cast<wl_keyboard*>(
            New(reinterpret_cast<wl_proxy*>(seat), WL_SEAT_GET_KEYBOARD, keyboardInterface));
    }
    template <typename Object, typename Listener>
    void AddListener(Object* object, const Listener& listener, void* data) const {
        proxyAddListener(reinterpret_cast<wl_proxy*>(object),
                         reinterpret_cast<void (**)(void)>(const_cast<Listener*>(&listener)), data);
    }
    template <typename Object>
    void Destroy(Object* object) const {
        proxyDestroy(reinterpret_cast<wl_proxy*>(object));
    }

    const wl_interface* seatInterface = nullptr;

private:
    Client() {
        void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library) return;
        const auto look = [library](auto& pointer, const char* name) {
            pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(dlsym(library, name));
            return pointer != nullptr;
        };
        // The last name looked up is the one Get() checks.
        if (look(displayConnect, "wl_display_connect") && look(displayDisconnect, "wl_display_disconnect") &&
            look(displayRoundtrip, "wl_display_roundtrip") && look(proxyMarshalFlags, "wl_proxy_marshal_flags") &&
            look(proxyAddListener, "wl_proxy_add_listener") && look(proxyGetVersion, "wl_proxy_get_version") &&
            look(registryInterface, "wl_registry_interface") && look(seatInterface, "wl_seat_interface") &&
            look(keyboardInterface, "wl_keyboard_interface"))
            look(proxyDestroy, "wl_proxy_destroy");
    }

    // A request that makes a new object of `interface`, of the version of
    // the object asked.
    wl_proxy* New(wl_proxy* proxy, uint32_t opcode, const wl_interface* interface) const {
        return proxyMarshalFlags(proxy, opcode, interface, proxyGetVersion(proxy), 0, nullptr);
    }

    wl_proxy* (*proxyMarshalFlags)(wl_proxy*, uint32_t, const wl_interface*, uint32_t, uint32_t, ...) = nullptr;
    int (*proxyAddListener)(wl_proxy*, void (**)(void), void*) = nullptr;
    uint32_t (*proxyGetVersion)(wl_proxy*) = nullptr;
    void (*proxyDestroy)(wl_proxy*) = nullptr;
    const wl_interface* registryInterface = nullptr;
    const wl_interface* keyboardInterface = nullptr;
};

// The compositor's keyboard map, received on a connection of this program's
// own: Qt keeps its keyboard to itself. A compositor sends the map to every
// keyboard of every client when the map changes (another keyboard typed, a
// new layout set), and before the key events that use it, so a round trip
// before a lookup makes the map the one the event was typed with.
class KeymapListener final : public QObject {
public:
    explicit KeymapListener(const Client& client) : QObject(QCoreApplication::instance()), client_(client) {
        display_ = client_.displayConnect(nullptr);
        if (!display_) return;
        registry_ = client_.GetRegistry(display_);
        client_.AddListener(registry_, kRegistryListener, this);
        // The seat, then the keyboard and its map.
        client_.displayRoundtrip(display_);
        client_.displayRoundtrip(display_);
    }
    ~KeymapListener() override {
        if (keyboard_) client_.Destroy(keyboard_);
        if (seat_) client_.Destroy(seat_);
        if (registry_) client_.Destroy(registry_);
        if (display_) client_.displayDisconnect(display_);
        xkb_keymap_unref(keymap_);
        xkb_context_unref(context_);
    }
    KeymapListener(const KeymapListener&) = delete;
    KeymapListener& operator=(const KeymapListener&) = delete;

    // A round trip at every look, even at the same event seen again on its
    // way to another object: events carry no mark of which map they were
    // typed with (a virtual keyboard may give every event the same time).
    xkb_keymap* CurrentKeymap() {
        if (!display_ || client_.displayRoundtrip(display_) < 0) return nullptr;
        return keymap_;
    }

private:
    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<KeymapListener*>(data);
        const Client& client = self->client_;
        if (self->seat_ || std::strcmp(interface, client.seatInterface->name) != 0) return;
        // Version 4 brings the repeat settings, the last keyboard event this
        // listener has to take; nothing later is used.
        self->seat_ =
            static_cast<wl_seat*>(client.Bind(registry, name, client.seatInterface, std::min<uint32_t>(version, 4)));
        client.AddListener(self->seat_, kSeatListener, self);
    }
    static void GlobalRemove(void*, wl_registry*, uint32_t) {}

    static void Capabilities(void* data, wl_seat*, uint32_t capabilities) {
        auto* self = static_cast<KeymapListener*>(data);
        const bool hasKeyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
        if (hasKeyboard && !self->keyboard_) {
            self->keyboard_ = self->client_.GetKeyboard(self->seat_);
            self->client_.AddListener(self->keyboard_, kKeyboardListener, self);
        } else if (!hasKeyboard && self->keyboard_) {
            self->client_.Destroy(self->keyboard_);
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

    const Client& client_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
};

KeymapListener* Listener() {
    static QPointer<KeymapListener> listener;
    if (!listener) {
        const Client* client = Client::Get();
        if (!client) return nullptr;
        listener = new KeymapListener(*client);
    }
    return listener.data();
}

}  // namespace

xkb_keymap* CompositorKeymap() {
    if (!QCoreApplication::instance() || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return nullptr;
    KeymapListener* listener = Listener();
    return listener ? listener->CurrentKeymap() : nullptr;
}

}  // namespace ostracalc::wayland
