#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVarLengthArray>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "fresh_presses.h"
#include "key_map.h"
#include "key_release_hook.h"

namespace ostracalc {
namespace {

// Which physical key an event belongs to, so a release can be matched with its
// press. Qt Test's synthetic events carry no scan code; Qt's key stands in.
quint64 PhysicalKey(const KeyFields& fields) {
    if (fields.nativeScanCode != 0) return (quint64(1) << 32) | fields.nativeScanCode;
    const quint64 keypad = fields.modifiers.testFlag(Qt::KeypadModifier) ? quint64(2) << 32 : 0;
    return keypad | quint32(fields.qtKey);
}

// A few keys at a time, kept without touching the heap on the key path.
class KeySet {
public:
    bool Insert(quint64 key) {
        if (Contains(key)) return false;
        keys_.append(key);
        return true;
    }
    bool Erase(quint64 key) {
        const auto it = std::find(keys_.begin(), keys_.end(), key);
        if (it == keys_.end()) return false;
        keys_.erase(it);
        return true;
    }
    bool Contains(quint64 key) const { return std::find(keys_.begin(), keys_.end(), key) != keys_.end(); }
    bool Empty() const { return keys_.isEmpty(); }
    void Clear() { keys_.clear(); }
    template <typename Predicate>
    void EraseIf(Predicate predicate) {
        keys_.erase(std::remove_if(keys_.begin(), keys_.end(), predicate), keys_.end());
    }

private:
    QVarLengthArray<quint64, 16> keys_;
};

bool StillDown(const std::optional<platform::KeysDown>& keysDown, quint64 key) {
    const bool hasKeycode = (key >> 32) == 1;
    const quint32 keycode = quint32(key);
    return keysDown && hasKeycode && keycode < keysDown->size() && keysDown->test(keycode);
}

}  // namespace

struct KeyReleaseHook::Private {
    std::function<void(int)> onRelease;
    std::function<std::optional<platform::KeysDown>()> readKeysDown;
    KeySet down;                                   // pressed and not yet released
    KeySet heldAsBoxOpened;                        // `down` as the last box opened
    KeySet pressedWhileTaken;                      // last pressed while a modal box or a popup menu was open
    QVarLengthArray<QPointer<QWindow>, 4> popups;  // popup windows shown and not hidden since
    platform::FreshPresses freshPresses;           // what the system says of each press

    // A menu, like a box, takes the keyboard while it shows: its keys are its own.
    bool KeysTaken() const {
        if (QGuiApplication::modalWindow()) return true;
        return std::any_of(popups.begin(), popups.end(),
                           [](const QPointer<QWindow>& p) { return p && p->isVisible(); });
    }
    void NotePopup(QWindow& window, bool shown) {
        popups.erase(std::remove_if(popups.begin(), popups.end(),
                                    [&](const QPointer<QWindow>& p) { return !p || p == &window; }),
                     popups.end());
        if (shown) popups.append(&window);
    }

    // A release the program never got leaves its key down here, and its next
    // press would look like a repeat of the old one. The system says which keys
    // are really down; where it does not, repeats are marked as such by Qt and
    // nothing needs to be kept. A key forgotten here that was pressed in a box
    // or menu stays theirs until it is pressed again, so a release still on its way
    // runs nothing.
    void ForgetReleasedKeys() {
        if (down.Empty()) return;  // the usual case: nothing to ask
        const std::optional<platform::KeysDown> keysDown = readKeysDown ? readKeysDown() : std::nullopt;
        down.EraseIf([&](quint64 key) { return !StillDown(keysDown, key); });
    }
};

KeyReleaseHook::KeyReleaseHook(std::function<void(int virtualKey)> onRelease, QObject* parent,
                               std::function<std::optional<platform::KeysDown>()> readKeysDown)
    : QObject(parent), d(std::make_unique<Private>()) {
    d->onRelease = std::move(onRelease);
    d->readKeysDown = std::move(readKeysDown);
    if (auto* app = QCoreApplication::instance()) app->installEventFilter(this);
}

KeyReleaseHook::~KeyReleaseHook() {
    if (auto* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void KeyReleaseHook::BoxOpens() { d->heldAsBoxOpened = d->down; }

void KeyReleaseHook::SystemBoxClosed() {
    const KeySet heldBefore = std::exchange(d->heldAsBoxOpened, {});
    const std::optional<platform::KeysDown> keysDown = d->readKeysDown ? d->readKeysDown() : std::nullopt;
    if (!keysDown) return;
    for (quint32 code = 0; code < keysDown->size(); ++code) {
        if (!keysDown->test(code)) continue;
        KeyFields fields;
        fields.nativeScanCode = code;
        const quint64 id = PhysicalKey(fields);
        d->down.Insert(id);
        if (!heldBefore.Contains(id)) d->pressedWhileTaken.Insert(id);
    }
}

bool KeyReleaseHook::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Inactive, the program is told of no key: releases made while another
    // program has the keyboard never come here, so the keys held are
    // forgotten. Qt counts only its own windows as the program's, so the
    // system's message box of this program makes it inactive too; the keys
    // held as that box opened are given back when it closes.
    if (type == QEvent::ApplicationStateChange &&
        static_cast<QApplicationStateChangeEvent*>(event)->applicationState() != Qt::ApplicationActive)
        d->down.Clear();
    if (watched->isWindowType()) {
        auto& window = static_cast<QWindow&>(*watched);
        const bool popup = window.type() == Qt::Popup;
        if (popup && (type == QEvent::Show || type == QEvent::Hide)) d->NotePopup(window, type == QEvent::Show);
        // Nor do those made while no window of the program had the keyboard
        // (the box or menu gone, the window not yet given the focus back), or
        // those sent to a box or menu that was gone when they came.
        if (type == QEvent::FocusIn || (type == QEvent::Hide && (popup || window.isModal()))) d->ForgetReleasedKeys();
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    KeyFields fields = KeyFieldsOf(key);
    // A character message is no key going down or up: it goes on untouched.
    if (FromCharacterMessage(fields)) return false;
    const quint64 id = PhysicalKey(fields);
    // While the error box (the only modal window) or a popup menu (the
    // display line's) is up, keys are its own.
    const bool taken = d->KeysTaken();
    // Each event reaches its window first, then the control with the focus:
    // the system's word on its message is asked for once, at the window.
    const bool atWindow = watched->isWindowType();

    if (type == QEvent::KeyPress) {
        // With detectable auto-repeat a held key sends presses that nobody marks
        // as repeats; a key already down is one. Windows says of every press
        // whether the key was up: a key whose release Qt dropped (its press
        // went to the system's message box) is pressed afresh. A fresh press
        // makes the key the box's or menu's if one is up, and gives it back to
        // the calculator if none is; a repeat changes nothing, so a key held
        // since before a box keeps its release.
        const bool newlyDown = d->down.Insert(id);
        const bool upBefore = atWindow && d->freshPresses.PressWasFresh(fields.nativeScanCode);
        const bool fresh = (newlyDown || upBefore) && !key.isAutoRepeat();
        if (fresh && taken)
            d->pressedWhileTaken.Insert(id);
        else if (fresh)
            d->pressedWhileTaken.Erase(id);
        return false;
    }

    const bool alt = key.modifiers().testFlag(Qt::AltModifier);
    if (key.isAutoRepeat()) return !alt && !taken;  // the key is still down: no release happened

    if (atWindow) d->freshPresses.Released(fields.nativeScanCode);
    d->down.Erase(id);
    const bool pressWentElsewhere = d->pressedWhileTaken.Erase(id);
    if (alt || taken) return false;
    // The Enter that closed the box must not run "=" again and reopen it.
    if (pressWentElsewhere) return true;
    if (!d->onRelease) return true;
    ReadKeymapKeysyms(fields);
    d->onRelease(VirtualKeyFor(fields));
    return true;
}

}  // namespace ostracalc
