#include "fresh_presses.h"

namespace ostracalc::platform {

// Wayland sends no release for a repeat, and marks none: no message is
// noted, and no press reads as fresh. A key the hook holds as down is
// repeating.
FreshPresses::FreshPresses() = default;
FreshPresses::~FreshPresses() = default;
bool FreshPresses::nativeEventFilter(const QByteArray&, void*, qintptr*) { return false; }

void RequestDetectableAutoRepeat() {}

}  // namespace ostracalc::platform
