#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "keys_down.h"

namespace ostracalc {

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
                            std::function<std::optional<platform::KeysDown>()> readKeysDown = platform::ReadKeysDown);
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
