#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "keys_down.h"

namespace ostracalc {

// Application-wide key-release hook: sees every key release before any widget,
// consumes each one made without Alt and passes its virtual-key code to the
// handler. Presses, releases with Alt held and character messages pass
// untouched. While a modal box or a popup menu is open, releases belong to it,
// and so does the later release of a key pressed afresh while it was open (a
// key held since before it repeats there, and keeps its release); the key's
// next fresh press outside a box or menu gives it back, even if that release
// never came.
class KeyReleaseHook : public QObject {
    Q_OBJECT
public:
    // `readKeysDown` asks the system which keys are down; tests pass their own.
    explicit KeyReleaseHook(std::function<void(int virtualKey)> onRelease, QObject* parent = nullptr,
                            std::function<std::optional<platform::KeysDown>()> readKeysDown = platform::ReadKeysDown);
    ~KeyReleaseHook() override;

    // A box is about to open: the keys held now (their presses seen, their
    // releases not yet) were pressed before it, and their releases stay the
    // window's.
    void BoxOpens();

    // A box with an event loop of its own (the system's message box on
    // Windows) takes the presses made while it is open past this hook. Told
    // that such a box has closed, the hook asks the system which keys are
    // down: any of them not held as the box opened was pressed in the box,
    // and its release is the box's; those held since before keep theirs.
    void SystemBoxClosed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

}  // namespace ostracalc
