#pragma once

#include <QKeyEvent>
#include <QString>

namespace ostracalc::us_keys {

// A key as a standard X11 keyboard map (evdev keycodes, pc105 "us") reports
// it: Qt's key and modifiers, the keycode as native scan code and the keysym
// as native virtual key. On other platforms only the Qt key counts.
struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 keysym;
    const char* text;
};

constexpr Key kDigits[10] = {
    {Qt::Key_0, Qt::NoModifier, 19, 0x30, "0"}, {Qt::Key_1, Qt::NoModifier, 10, 0x31, "1"},
    {Qt::Key_2, Qt::NoModifier, 11, 0x32, "2"}, {Qt::Key_3, Qt::NoModifier, 12, 0x33, "3"},
    {Qt::Key_4, Qt::NoModifier, 13, 0x34, "4"}, {Qt::Key_5, Qt::NoModifier, 14, 0x35, "5"},
    {Qt::Key_6, Qt::NoModifier, 15, 0x36, "6"}, {Qt::Key_7, Qt::NoModifier, 16, 0x37, "7"},
    {Qt::Key_8, Qt::NoModifier, 17, 0x38, "8"}, {Qt::Key_9, Qt::NoModifier, 18, 0x39, "9"},
};
constexpr Key kLetterB{Qt::Key_B, Qt::NoModifier, 56, 0x62, "b"};
constexpr Key kLetterF{Qt::Key_F, Qt::ShiftModifier, 41, 0x46, "F"};
constexpr Key kEnter{Qt::Key_Return, Qt::NoModifier, 36, 0xff0d, "\r"};
constexpr Key kEscape{Qt::Key_Escape, Qt::NoModifier, 9, 0xff1b, "\x1b"};
constexpr Key kBackspace{Qt::Key_Backspace, Qt::NoModifier, 22, 0xff08, "\b"};
constexpr Key kKeypadPlus{Qt::Key_Plus, Qt::KeypadModifier, 86, 0xffab, "+"};
constexpr Key kKeypadMinus{Qt::Key_Minus, Qt::KeypadModifier, 82, 0xffad, "-"};
constexpr Key kKeypadMultiply{Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0xffaa, "*"};
constexpr Key kKeypadDivide{Qt::Key_Slash, Qt::KeypadModifier, 106, 0xffaf, "/"};
constexpr Key kAltH{Qt::Key_H, Qt::AltModifier, 43, 0x68, "h"};
constexpr Key kAltD{Qt::Key_D, Qt::AltModifier, 40, 0x64, "d"};
constexpr Key kAltB{Qt::Key_B, Qt::AltModifier, 56, 0x62, "b"};
constexpr Key kAltO{Qt::Key_O, Qt::AltModifier, 32, 0x6f, "o"};

inline QKeyEvent MakeEvent(QEvent::Type type, const Key& key) {
    return QKeyEvent(type, key.qtKey, key.modifiers, key.scanCode, key.keysym, 0, QString::fromLatin1(key.text));
}

}  // namespace ostracalc::us_keys
