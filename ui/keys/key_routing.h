#pragma once

#include <QObject>
#include <QtGlobal>
#include <array>
#include <bitset>
#include <functional>
#include <memory>
#include <optional>

#include "input_codes.h"
#include "x11_keyboard.h"

class QKeyEvent;

namespace ostracalc {

// The fields of a key event that decide which physical key it was.
struct KeyFields {
    int qtKey = 0;
    Qt::KeyboardModifiers modifiers;
    quint32 nativeScanCode = 0;    // X11, Wayland: xkb keycode; Windows: scan code
    quint32 nativeVirtualKey = 0;  // X11, Wayland: keysym as typed; Windows: virtual-key code
    // X11: the core state mask, group in bits 13-14; Wayland: the xkb
    // modifier mask (Shift in bit 0 as on X11), no group
    quint32 nativeModifiers = 0;
    // X11, Wayland: what the keyboard map puts on the key, whatever the
    // modifiers: levels 1 and 2 of the event's group, then levels 1 and 2 of the
    // first group. 0 where there is nothing (or no keyboard map could be read).
    std::array<quint32, 4> keymapKeysyms{};
    enum class Platform { Other, X11, Wayland, Windows } platform = Platform::Other;
};
// The virtual-key code of the physical key, regardless of Shift, Ctrl and Caps
// Lock (Shift+8 is still 56). Keypad digits give 96..105 only with Num Lock on.
// 0 when the key has none that matters.
int VirtualKeyFor(const KeyFields& fields);
// The event's own fields; keymapKeysyms stays empty.
KeyFields KeyFieldsOf(const QKeyEvent& event);
// Fills keymapKeysyms from the system's keyboard map (on Wayland a round trip
// to the compositor): only for a release that is routed, not for every event
// the hook sees.
void ReadKeymapKeysyms(KeyFields& fields);

// The keys that are down at this moment, as the system says, by the code a key
// event carries (KeyFields::nativeScanCode): the X server's keycodes, or
// Windows' scan codes with the extended-key bit as 0x100. Nothing where the
// system is not asked.
using KeysDown = std::bitset<512>;
std::optional<KeysDown> ReadKeysDown();

// Application-wide key-release hook: sees every key release before any widget,
// consumes each one made without Alt and passes its virtual-key code to the
// handler. Presses, and releases with Alt held, pass untouched. While a modal
// box or a popup menu is open, releases belong to it, and so does the later
// release of a key whose press went to it; the key's next press outside a box
// or menu gives it back, even if that release never came.
class KeyReleaseHook : public QObject {
    Q_OBJECT
public:
    // `readKeysDown` asks the system which keys are down; tests pass their own.
    explicit KeyReleaseHook(std::function<void(int virtualKey)> onRelease, QObject* parent = nullptr,
                            std::function<std::optional<KeysDown>()> readKeysDown = ReadKeysDown);
    ~KeyReleaseHook() override;

    // A box with an event loop of its own (the system's message box on
    // Windows) takes the presses made while it is open past this hook. Told
    // that such a box has closed, the hook asks the system which keys are
    // down: those that were not down before it opened were pressed in the
    // box, and their releases are the box's.
    void SystemBoxClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace ostracalc
