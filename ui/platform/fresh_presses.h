#pragma once

#include <QAbstractNativeEventFilter>
#include <QVarLengthArray>
#include <QtGlobal>
#include <optional>

namespace ostracalc::platform {

// Whether a key was up before each of its presses, where the system says so
// in every key-down message (Windows: the key's previous state). Qt marks a
// press as a repeat only when it saw the key go down itself, so it cannot
// tell a key held through the system's message box (whose first press in the
// window comes unmarked, though Windows says the key was down) from a fresh
// press of a key whose release it dropped (its press went to the box).
//
// Qt takes a key message from the queue, and hands its event to a window
// later, once the loop has taken every message waiting: a key can be pressed,
// repeat and come up in between. So the messages are kept in the order taken,
// and each event asks after its own message, not after the key's latest.
// Watches the thread's key messages from construction on; elsewhere it is
// told of none and answers false.
class FreshPresses final : public QAbstractNativeEventFilter {
public:
    FreshPresses();
    ~FreshPresses() override;
    FreshPresses(const FreshPresses&) = delete;
    FreshPresses& operator=(const FreshPresses&) = delete;

    enum class Message { FreshPress, Repeat, Release };
    // A key message taken from the queue, by the scan code Qt reports for
    // it (the extended-key bit as 0x100).
    void Took(quint32 scanCode, Message message);

    // Called for each press, then for each release, that a window gets, in
    // the order it gets them (Qt keeps the order of the messages): whether the
    // key was up before the press, as its message said; false where there
    // was none.
    bool PressWasFresh(quint32 scanCode);
    void Released(quint32 scanCode);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // Takes the key's messages up to its first one that `matches`, which it
    // returns. Those before it are messages Qt made no event of: a release
    // it dropped (it never saw the key go down), a press a shortcut took.
    template <typename Matches>
    std::optional<Message> TakeThrough(quint32 scanCode, Matches matches);

    struct Taken {
        quint32 scanCode;
        Message message;
    };
    QVarLengthArray<Taken, 16> taken_;  // taken from the queue, not yet handed to a window
};

// Where a held key would send a release before each repeated press unless
// asked not to (X11), asks the window system to send repeats as presses
// alone, so that a held key gives one release. Does not wait for an answer.
void RequestDetectableAutoRepeat();

}  // namespace ostracalc::platform
