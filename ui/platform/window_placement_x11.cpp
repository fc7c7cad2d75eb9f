#include "window_placement.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "x11_connection.h"

namespace ostracalc::platform {
namespace {

using x11::Connection;
using x11::Reply;

// The root window of the screen Qt connected to (the one DISPLAY names).
xcb_window_t DefaultRoot(xcb_connection_t* connection) {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(nullptr, &host, &display, &screen)) {
        std::free(host);
    } else {
        screen = 0;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (; it.rem && screen > 0; --screen) xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// ICCCM WM_SIZE_HINTS: 18 32-bit fields, the flags first and the window
// gravity last.
constexpr std::size_t kSizeHintsFields = 18;
constexpr std::size_t kFlags = 0;
constexpr std::size_t kWinGravity = 17;
constexpr std::uint32_t kWinGravityFlag = 1u << 9;

// Asked for in AskForWindowManager, on the connection it was asked on.
struct PendingAnswer {
    xcb_connection_t* connection;
    xcb_get_window_attributes_cookie_t rootAttributes;
};
std::optional<PendingAnswer> pending;

// Holds the server for this program from the moment the native window is
// about to be mapped (its QWindow's show event comes right before) until
// released.
class ServerHold final : public QObject {
public:
    explicit ServerHold(xcb_connection_t* connection) : connection_(connection) {}
    ~ServerHold() override { Release(); }
    ServerHold(const ServerHold&) = delete;
    ServerHold& operator=(const ServerHold&) = delete;

    bool Held() const { return held_; }
    void Release() {
        if (!held_) return;
        held_ = false;
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !held_) {
            held_ = true;
            xcb_grab_server(connection_);
        }
        return false;
    }

private:
    xcb_connection_t* connection_;
    bool held_ = false;
};

bool WindowManagerRuns(xcb_connection_t* connection) {
    if (!pending || pending->connection != connection) PrepareToPlace();
    if (!pending) return false;
    const Reply<xcb_get_window_attributes_reply_t> root(
        xcb_get_window_attributes_reply(connection, std::exchange(pending, std::nullopt)->rootAttributes, nullptr));
    return root && (root->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
}

}  // namespace

void PrepareToPlace() {
    xcb_connection_t* connection = Connection();
    if (!connection) return;
    const xcb_window_t root = DefaultRoot(connection);
    if (root == XCB_WINDOW_NONE) return;
    // A window manager is the client that redirects the root's children's
    // map and configure requests to itself, whether it follows EWMH or not.
    pending = PendingAnswer{connection, xcb_get_window_attributes(connection, root)};
    xcb_flush(connection);
}

void ShowCentred(QWidget& window, const std::function<void()>& show) {
    CentreClientArea(window);
    xcb_connection_t* connection = Connection();
    if (!connection || !WindowManagerRuns(connection)) {
        show();
        return;
    }
    // The client area is placed centred, so the window gravity "center"
    // (ICCCM) has the window manager centre its frame on the same point,
    // however large the frame is, with no wait for it to say so and no
    // move after the window appears. Qt writes its own gravity into the
    // size hints as it maps the window, so it is changed after Qt's and
    // before the window manager reads them: the server is held for this
    // program meanwhile (one round trip, to read the hints), and the window
    // manager's request for the hints is taken after the change.
    const auto id = static_cast<xcb_window_t>(window.winId());
    ServerHold hold(connection);
    window.windowHandle()->installEventFilter(&hold);
    show();
    window.windowHandle()->removeEventFilter(&hold);
    if (!hold.Held()) return;
    const Reply<xcb_get_property_reply_t> hints(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, kSizeHintsFields),
        nullptr));
    if (hints && hints->format == 32 &&
        std::size_t(xcb_get_property_value_length(hints.get())) == kSizeHintsFields * sizeof(std::uint32_t)) {
        std::array<std::uint32_t, kSizeHintsFields> fields;
        std::memcpy(fields.data(), xcb_get_property_value(hints.get()), sizeof fields);
        fields[kFlags] |= kWinGravityFlag;
        fields[kWinGravity] = XCB_GRAVITY_CENTER;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                            kSizeHintsFields, fields.data());
    }
    hold.Release();
}

}  // namespace ostracalc::platform
