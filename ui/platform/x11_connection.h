#pragma once

// The X connection Qt opened for this program, and X replies that free
// themselves. For the files that speak to the X server next to Qt; they build
// only where xcb is found.

#include <xcb/xcb.h>
#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace ostracalc::x11 {

// Null when the program is not on X11 (or has no application yet).
inline xcb_connection_t* Connection() {
    auto* app = qGuiApp;
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// An xcb reply, freed with the C library's free() as xcb asks.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

}  // namespace ostracalc::x11
