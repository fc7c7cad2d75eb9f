/*
 * Matches each key event with the message it came from. Took() appends messages in order, and
 * PressWasFresh() and Released() each use up a key's messages through the first of their kind.
 */
#include "fresh_presses.h"

#include <algorithm>

namespace ostracalc::platform {
namespace {

// Messages of keys whose events never came (say, Windows' own shortcuts) are
// dropped, oldest first, beyond this many.
constexpr qsizetype kMostKept = 64;

}  // namespace

void FreshPresses::Took(quint32 scanCode, Message message) {
    // Dropped before the append, so the list never holds more than kMostKept.
    if (taken_.size() == kMostKept) taken_.erase(taken_.begin());
    taken_.append({scanCode, message});
}

template <typename Matches>
std::optional<FreshPresses::Message> FreshPresses::TakeThrough(quint32 scanCode, Matches matches) {
    const auto it = std::find_if(taken_.begin(), taken_.end(),
                                 [&](const Taken& t) { return t.scanCode == scanCode && matches(t.message); });
    // With no match nothing is removed, not even the key's other messages.
    if (it == taken_.end()) return std::nullopt;
    const Message found = it->message;
    // Other keys' messages stay, in order: from release A, press B, press A, a press of A leaves
    // press B. `found` is copied first, since this overwrites the elements.
    const auto end = std::remove_if(taken_.begin(), it + 1, [&](const Taken& t) { return t.scanCode == scanCode; });
    taken_.erase(end, it + 1);
    return found;
}

bool FreshPresses::PressWasFresh(quint32 scanCode) {
    const auto press = TakeThrough(scanCode, [](Message m) { return m != Message::Release; });
    return press == Message::FreshPress;
}

void FreshPresses::Released(quint32 scanCode) {
    TakeThrough(scanCode, [](Message m) { return m == Message::Release; });
}

}  // namespace ostracalc::platform
