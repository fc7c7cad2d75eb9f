#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>
#include <bitset>
#include <optional>

// What the key routing asks of Windows.
namespace ostracalc::win32 {

// The keys that are down as far as the key messages this thread has taken say
// (its key state), by the scan codes Qt reports for them, the extended-key bit
// as 0x100. A virtual-key code two keys share (Enter and keypad Enter) gives
// both keys' codes. Nothing off Windows.
std::optional<std::bitset<512>> ReadKeysDown();

// Whether each key's latest press came while the key was up, as Windows says
// in every key-down message (the key's previous state). Qt marks a press as a
// repeat only when it saw the key go down itself, so it cannot tell a key
// held through the system's message box (whose first press in the window
// comes unmarked, though Windows says the key was down) from a fresh press of
// a key whose release it dropped (its press went to the box). Watches the
// thread's key messages from construction on; off Windows it knows nothing.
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

}  // namespace ostracalc::win32
