#include <QGuiApplication>
#include <QKeyEvent>

#include "input_codes.h"
#include "key_map.h"
#include "keyboard_map.h"

namespace ostracalc {
namespace {

// X keysyms (protocol constants, so this file builds without X headers).
namespace xk {
constexpr quint32 BackSpace = 0xff08, Tab = 0xff09, Return = 0xff0d, Escape = 0xff1b, Delete = 0xffff;
constexpr quint32 Home = 0xff50, Left = 0xff51, Up = 0xff52, Right = 0xff53, Down = 0xff54, Prior = 0xff55,
                  Next = 0xff56, End = 0xff57, Insert = 0xff63;
constexpr quint32 KpEnter = 0xff8d, KpHome = 0xff95, KpLeft = 0xff96, KpUp = 0xff97, KpRight = 0xff98, KpDown = 0xff99,
                  KpPrior = 0xff9a, KpNext = 0xff9b, KpEnd = 0xff9c, KpBegin = 0xff9d, KpInsert = 0xff9e,
                  KpDelete = 0xff9f;
constexpr quint32 KpMultiply = 0xffaa, KpAdd = 0xffab, KpSeparator = 0xffac, KpSubtract = 0xffad, KpDecimal = 0xffae,
                  KpDivide = 0xffaf, Kp0 = 0xffb0, Kp9 = 0xffb9;
constexpr bool IsKeypad(quint32 sym) { return sym >= 0xff80 && sym <= 0xffbd; }
// The keys of the keypad's digit block, by what they do without Num Lock.
constexpr bool IsKeypadNavigation(quint32 sym) { return sym >= KpHome && sym <= KpDelete; }
constexpr quint32 ShiftMask = 1;  // in the X core state
}  // namespace xk

// A keypad keysym as the code of the key that typed it.
int FromKeypadKeysym(quint32 sym) {
    if (sym >= xk::Kp0 && sym <= xk::Kp9) return VkNumpad0 + int(sym - xk::Kp0);
    switch (sym) {
        case xk::KpEnter: return VkReturn;
        case xk::KpMultiply: return VkMultiply;
        case xk::KpAdd: return VkAdd;
        case xk::KpSeparator: return VkSeparator;
        case xk::KpSubtract: return VkSubtract;
        case xk::KpDecimal: return VkDecimal;
        case xk::KpDivide: return VkDivide;
        case xk::KpHome: return VkHome;
        case xk::KpLeft: return VkLeft;
        case xk::KpUp: return VkUp;
        case xk::KpRight: return VkRight;
        case xk::KpDown: return VkDown;
        case xk::KpPrior: return VkPrior;
        case xk::KpNext: return VkNext;
        case xk::KpEnd: return VkEnd;
        case xk::KpBegin: return VkClear;
        case xk::KpInsert: return VkInsert;
        case xk::KpDelete: return VkDelete;
        default: return 0;
    }
}

// A keysym of the keyboard map, as the code of the key that carries it.
int FromKeymapKeysym(quint32 sym) {
    if (sym >= '0' && sym <= '9') return int(sym);
    if (sym >= 'A' && sym <= 'Z') return int(sym);
    if (sym >= 'a' && sym <= 'z') return int(sym - 'a' + 'A');
    switch (sym) {
        case xk::BackSpace: return VkBack;
        case xk::Tab: return VkTab;
        case xk::Return: return VkReturn;
        case xk::Escape: return VkEscape;
        case ' ': return VkSpace;
        case xk::Home: return VkHome;
        case xk::Left: return VkLeft;
        case xk::Up: return VkUp;
        case xk::Right: return VkRight;
        case xk::Down: return VkDown;
        case xk::Prior: return VkPrior;
        case xk::Next: return VkNext;
        case xk::End: return VkEnd;
        case xk::Insert: return VkInsert;
        case xk::Delete: return VkDelete;
        case '=': return VkOemPlus;
        case ',': return VkOemComma;
        case '-': return VkOemMinus;
        case '.': return VkOemPeriod;
        case '/': return VkOem2;
        default: return 0;
    }
}

constexpr bool IsDigit(quint32 sym) { return sym >= '0' && sym <= '9'; }
constexpr bool IsLatinLetter(quint32 sym) { return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z'); }

// The digit or Latin letter that names a key of one layout, from its two
// keycap levels and the digit it carries (KeymapKey::digits); 0 for neither.
// Windows names a key that carries a digit by the digit, shifted or not
// (AZERTY's "-" key is 6, Czech's "ě" key 2), and a key of a Latin layout by
// the letter on its keycap (AZERTY's A where US has Q). A digit on a further
// level (the third on the Lithuanian digit row) counts only when the keycap
// shows no letter: Lithuanian ergonomic variants put digits there on letter
// keys.
int DigitOrLetter(quint32 level1, quint32 level2, quint32 digit) {
    const bool keycapDigit = IsDigit(level1) || IsDigit(level2);
    const bool keycapLetter = IsLatinLetter(level1) || IsLatinLetter(level2);
    if (digit != 0 && (keycapDigit || !keycapLetter)) return int(digit);
    if (keycapDigit) return int(IsDigit(level1) ? level1 : level2);
    if (keycapLetter) return FromKeymapKeysym(IsLatinLetter(level1) ? level1 : level2);
    return 0;
}

// A key with neither is named by what its keycap shows (US "-" is VK_OEM_MINUS).
int FromLayout(quint32 level1, quint32 level2, quint32 digit) {
    if (int vk = DigitOrLetter(level1, level2, digit)) return vk;
    if (int vk = FromKeymapKeysym(level1)) return vk;
    return FromKeymapKeysym(level2);
}

// X11 and Wayland both describe keys the xkb way: a keycode, the keysym it
// typed, and the keyboard map's keysyms on the key.
int FromXkb(const KeyFields& f) {
    const platform::KeymapKey& key = f.keymap;
    if (xk::IsKeypad(f.nativeVirtualKey)) {
        // On Windows a keypad digit key held with Shift is its navigation key
        // (3 is Page Down), whether Num Lock is on or off. X keyboard data
        // differ on Shift: older data let it undo Num Lock, newer data leave
        // the digit. The key's first level is its navigation keysym in both.
        const quint32 base = key.keysyms[0];
        if ((f.nativeModifiers & xk::ShiftMask) && xk::IsKeypadNavigation(base)) return FromKeypadKeysym(base);
        // Otherwise keypad keys follow what they typed; Num Lock is part of which key it was.
        return FromKeypadKeysym(f.nativeVirtualKey);
    }
    if (key == platform::KeymapKey{}) return FromKeymapKeysym(f.nativeVirtualKey);
    // A digit or a Latin letter that the layout in use puts on the key names it.
    if (int vk = DigitOrLetter(key.keysyms[0], key.keysyms[1], key.digits[0])) return vk;
    // Otherwise the map's first Latin layout names it: the layout in use when
    // that is Latin (French "," is VK_OEM_COMMA); with Russian in use, the US
    // or French layout beside it. Windows' Russian, Greek, Hebrew or Arabic
    // layouts keep the letter keys' codes where US has them: so does a map
    // with no Latin layout at all.
    const bool hasLatin = key.keysyms[2] != 0 || key.keysyms[3] != 0 || key.digits[1] != 0;
    const int byPlace =
        hasLatin ? FromLayout(key.keysyms[2], key.keysyms[3], key.digits[1]) : FromKeymapKeysym(key.usKeysym);
    if (byPlace != 0) return byPlace;
    // Keys that are alike in every layout (Enter, Escape, Backspace) and
    // those the US layout does not have.
    return FromLayout(key.keysyms[0], key.keysyms[1], 0);
}

// Without native codes only Qt's key is known; a shifted symbol like '*' no
// longer says which key typed it.
int FromQtKey(const KeyFields& f) {
    const int key = f.qtKey;
    const bool keypad = f.modifiers.testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return keypad ? VkNumpad0 + (key - Qt::Key_0) : key;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    switch (key) {
        case Qt::Key_Asterisk: return keypad ? VkMultiply : 0;
        case Qt::Key_Plus: return keypad ? VkAdd : VkOemPlus;
        case Qt::Key_Minus: return keypad ? VkSubtract : VkOemMinus;
        case Qt::Key_Slash: return keypad ? VkDivide : VkOem2;
        case Qt::Key_Period: return keypad ? VkDecimal : VkOemPeriod;
        case Qt::Key_Comma: return keypad ? VkSeparator : VkOemComma;
        case Qt::Key_Equal: return VkOemPlus;
        case Qt::Key_Return:
        case Qt::Key_Enter: return VkReturn;
        case Qt::Key_Escape: return VkEscape;
        case Qt::Key_Backspace: return VkBack;
        case Qt::Key_Tab: return VkTab;
        case Qt::Key_Space: return VkSpace;
        case Qt::Key_Clear: return VkClear;
        case Qt::Key_Home: return VkHome;
        case Qt::Key_End: return VkEnd;
        case Qt::Key_PageUp: return VkPrior;
        case Qt::Key_PageDown: return VkNext;
        case Qt::Key_Left: return VkLeft;
        case Qt::Key_Up: return VkUp;
        case Qt::Key_Right: return VkRight;
        case Qt::Key_Down: return VkDown;
        case Qt::Key_Insert: return VkInsert;
        case Qt::Key_Delete: return VkDelete;
        default: return 0;
    }
}

KeyFields::Platform CurrentPlatform() {
    const QString name = QGuiApplication::platformName();
    if (name == QLatin1String("xcb")) return KeyFields::Platform::X11;
    if (name.startsWith(QLatin1String("wayland"))) return KeyFields::Platform::Wayland;
    if (name == QLatin1String("windows")) return KeyFields::Platform::Windows;
    return KeyFields::Platform::Other;
}

}  // namespace

bool FromCharacterMessage(const KeyFields& fields) {
    return fields.platform == KeyFields::Platform::Windows && fields.qtKey == 0;
}

int VirtualKeyFor(const KeyFields& fields) {
    switch (fields.platform) {
        case KeyFields::Platform::X11:
        case KeyFields::Platform::Wayland:
            if (fields.nativeScanCode != 0) return FromXkb(fields);
            break;
        case KeyFields::Platform::Windows:
            if (FromCharacterMessage(fields)) return 0;
            if (fields.nativeVirtualKey != 0) return int(fields.nativeVirtualKey);
            break;
        case KeyFields::Platform::Other: break;
    }
    return FromQtKey(fields);
}

KeyFields KeyFieldsOf(const QKeyEvent& event) {
    KeyFields f;
    f.qtKey = event.key();
    f.modifiers = event.modifiers();
    f.nativeScanCode = event.nativeScanCode();
    f.nativeVirtualKey = event.nativeVirtualKey();
    f.nativeModifiers = event.nativeModifiers();
    f.platform = CurrentPlatform();
    return f;
}

void ReadKeymapKeysyms(KeyFields& f) {
    if (f.nativeScanCode == 0) return;
    if (f.platform == KeyFields::Platform::X11 || f.platform == KeyFields::Platform::Wayland)
        f.keymap = platform::KeymapKeysyms(f.nativeScanCode, f.nativeModifiers, f.nativeVirtualKey);
}

}  // namespace ostracalc
