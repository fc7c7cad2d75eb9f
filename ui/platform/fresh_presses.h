#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <bitset>

namespace ostracalc::platform {

// Whether each key's latest press came while the key was up, where the
// system says so in every key-down message (Windows: the key's previous
// state). Qt marks a press as a repeat only when it saw the key go down
// itself, so it cannot tell a key held through the system's message box
// (whose first press in the window comes unmarked, though Windows says the
// key was down) from a fresh press of a key whose release it dropped (its
// press went to the box). Watches the thread's key messages from
// construction on; elsewhere it knows nothing and answers false.
class FreshPresses final : public QAbstractNativeEventFilter {
public:
    FreshPresses();
    ~FreshPresses() override;
    FreshPresses(const FreshPresses&) = delete;
    FreshPresses& operator=(const FreshPresses&) = delete;

    // By the scan code Qt reports, the extended-key bit as 0x100.
    bool LatestWasFresh(quint32 scanCode) const { return scanCode < fresh_.size() && fresh_.test(scanCode); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    std::bitset<512> fresh_;
};

// Where a held key would send a release before each repeated press unless
// asked not to (X11), asks the window system to send repeats as presses
// alone, so that a held key gives one release. Does not wait for an answer.
void RequestDetectableAutoRepeat();

}  // namespace ostracalc::platform
