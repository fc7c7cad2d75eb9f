#include <QtTest>

#include "input_codes.h"
#include "key_map.h"
#ifdef OSTRACALC_HAVE_XKB
#include <xkbcommon/xkbcommon.h>

#include "xkb_lookup.h"
#endif

using namespace ostracalc;
using Platform = ostracalc::KeyFields::Platform;

Q_DECLARE_METATYPE(ostracalc::KeyFields)

namespace {

// X core state bits; the group sits in bits 13-14.
constexpr quint32 XShift = 1, XLock = 2, XControl = 4, XMod1 = 8, XNumLock = 16;
constexpr quint32 XSecondGroup = 1u << 13;

// Levels 1 and 2 of the layout in use, then of the keyboard map's first Latin
// layout (KeymapKey::keysyms).
using Keysyms = std::array<quint32, 4>;
// What a US keyboard map holds for the keys used below (levels 1 and 2).
constexpr Keysyms Us8{0x38, 0x2a, 0x38, 0x2a};              // 8 *
constexpr Keysyms Us0{0x30, 0x29, 0x30, 0x29};              // 0 )
constexpr Keysyms UsA{0x61, 0x41, 0x61, 0x41};              // a A
constexpr Keysyms UsC{0x63, 0x43, 0x63, 0x43};              // c C
constexpr Keysyms UsF{0x66, 0x46, 0x66, 0x46};              // f F
constexpr Keysyms UsG{0x67, 0x47, 0x67, 0x47};              // g G
constexpr Keysyms UsEqual{0x3d, 0x2b, 0x3d, 0x2b};          // = +
constexpr Keysyms UsMinus{0x2d, 0x5f, 0x2d, 0x5f};          // - _
constexpr Keysyms UsSlash{0x2f, 0x3f, 0x2f, 0x3f};          // / ?
constexpr Keysyms UsKp1{0xff9c, 0xffb1, 0xff9c, 0xffb1};    // KP_End KP_1
constexpr Keysyms UsKp5{0xff9d, 0xffb5, 0xff9d, 0xffb5};    // KP_Begin KP_5
constexpr Keysyms UsKpDel{0xff9f, 0xffae, 0xff9f, 0xffae};  // KP_Delete KP_Decimal
constexpr Keysyms FrAmpersand1{0x26, 0x31, 0x26, 0x31};     // & 1
constexpr Keysyms FrUnderscore8{0x5f, 0x38, 0x5f, 0x38};    // _ 8
constexpr Keysyms RuEfThenUsA{0x6c6, 0x6e6, 0x61, 0x41};    // Cyrillic ef, then the Latin group's a A

KeyFields X11Key(int qtKey, Qt::KeyboardModifiers modifiers, quint32 keycode, quint32 keysym, quint32 state,
                 Keysyms keymap) {
    KeyFields f;
    f.qtKey = qtKey;
    f.modifiers = modifiers;
    f.nativeScanCode = keycode;
    f.nativeVirtualKey = keysym;
    f.nativeModifiers = state;
    f.keymap.keysyms = keymap;
    f.platform = Platform::X11;
    return f;
}

KeyFields X11Keypad(int qtKey, quint32 keycode, quint32 keysym, quint32 state, Keysyms keymap) {
    return X11Key(qtKey, Qt::KeypadModifier, keycode, keysym, state, keymap);
}

KeyFields WindowsKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode, quint32 virtualKey) {
    KeyFields f;
    f.qtKey = qtKey;
    f.modifiers = modifiers;
    f.nativeScanCode = scanCode;
    f.nativeVirtualKey = virtualKey;
    f.platform = Platform::Windows;
    return f;
}

KeyFields SyntheticKey(int qtKey, Qt::KeyboardModifiers modifiers = {}, Platform platform = Platform::Other) {
    KeyFields f;
    f.qtKey = qtKey;
    f.modifiers = modifiers;
    f.platform = platform;
    return f;
}

}  // namespace

class TestKeyMap : public QObject {
    Q_OBJECT

private slots:
    void virtualKey_data();
    void virtualKey();
#ifdef OSTRACALC_HAVE_XKB
    void virtualKeyFromKeyboardMap_data();
    void virtualKeyFromKeyboardMap();
    void everyShippedLayout_data();
    void everyShippedLayout();
#endif
};

void TestKeyMap::virtualKey_data() {
    QTest::addColumn<KeyFields>("fields");
    QTest::addColumn<int>("virtualKey");

    struct Row {
        const char* name;
        KeyFields fields;
        int virtualKey;
    };
    const Row rows[] = {
        // X11, US keyboard: keycode 17 is the 8 key, 38 A, 87 keypad 1, ...
        {"x11: 8", X11Key(Qt::Key_8, {}, 17, 0x38, 0, Us8), '8'},
        {"x11: Shift+8 typed *", X11Key(Qt::Key_Asterisk, Qt::ShiftModifier, 17, 0x2a, XShift, Us8), '8'},
        {"x11: Ctrl+8", X11Key(Qt::Key_8, Qt::ControlModifier, 17, 0x38, XControl, Us8), '8'},
        {"x11: Shift+0 typed )", X11Key(Qt::Key_ParenRight, Qt::ShiftModifier, 19, 0x29, XShift, Us0), '0'},
        {"x11: a", X11Key(Qt::Key_A, {}, 38, 0x61, 0, UsA), 'A'},
        {"x11: Shift+f", X11Key(Qt::Key_F, Qt::ShiftModifier, 41, 0x46, XShift, UsF), 'F'},
        {"x11: Caps Lock c", X11Key(Qt::Key_C, {}, 54, 0x43, XLock, UsC), 'C'},
        {"x11: Ctrl+c", X11Key(Qt::Key_C, Qt::ControlModifier, 54, 0x63, XControl, UsC), 'C'},
        {"x11: g", X11Key(Qt::Key_G, {}, 42, 0x67, 0, UsG), 'G'},
        {"x11: keypad 1, Num Lock on", X11Keypad(Qt::Key_1, 87, 0xffb1, XNumLock, UsKp1), VkNumpad0 + 1},
        {"x11: keypad 1, Num Lock off", X11Keypad(Qt::Key_End, 87, 0xff9c, 0, UsKp1), VkEnd},
        {"x11: Shift+keypad 1, Num Lock on", X11Keypad(Qt::Key_End, 87, 0xff9c, XNumLock | XShift, UsKp1), VkEnd},
        // Newer keyboard data leave Num Lock on under Shift: the key typed the
        // digit, Windows says End. Whatever typed the digit, Shift makes it End.
        {"x11: Shift+keypad 1 typed 1, Num Lock on", X11Keypad(Qt::Key_1, 87, 0xffb1, XNumLock | XShift, UsKp1), VkEnd},
        {"x11: Shift+keypad 1 typed 1, Num Lock off", X11Keypad(Qt::Key_1, 87, 0xffb1, XShift, UsKp1), VkEnd},
        {"x11: Shift+keypad . typed ., Num Lock on", X11Keypad(Qt::Key_Period, 91, 0xffae, XNumLock | XShift, UsKpDel),
         VkDelete},
        {"x11: Shift+keypad 1 typed 1, no keyboard map", X11Keypad(Qt::Key_1, 87, 0xffb1, XNumLock | XShift, {}),
         VkNumpad0 + 1},
        {"x11: keypad 5, Num Lock off", X11Keypad(Qt::Key_Clear, 84, 0xff9d, 0, UsKp5), VkClear},
        {"x11: keypad 0, Num Lock on", X11Keypad(Qt::Key_0, 90, 0xffb0, XNumLock, {}), VkNumpad0},
        {"x11: keypad 9, Num Lock on", X11Keypad(Qt::Key_9, 81, 0xffb9, XNumLock, {}), VkNumpad9},
        {"x11: keypad decimal point", X11Keypad(Qt::Key_Period, 91, 0xffae, XNumLock, UsKpDel), VkDecimal},
        {"x11: keypad *", X11Keypad(Qt::Key_Asterisk, 63, 0xffaa, 0, {}), VkMultiply},
        {"x11: keypad +", X11Keypad(Qt::Key_Plus, 86, 0xffab, 0, {}), VkAdd},
        {"x11: keypad -", X11Keypad(Qt::Key_Minus, 82, 0xffad, 0, {}), VkSubtract},
        {"x11: keypad /", X11Keypad(Qt::Key_Slash, 106, 0xffaf, 0, {}), VkDivide},
        {"x11: Enter", X11Key(Qt::Key_Return, {}, 36, 0xff0d, 0, {0xff0d, 0, 0xff0d, 0}), VkReturn},
        {"x11: keypad Enter", X11Keypad(Qt::Key_Enter, 104, 0xff8d, 0, {0xff8d, 0, 0xff8d, 0}), VkReturn},
        {"x11: Escape", X11Key(Qt::Key_Escape, {}, 9, 0xff1b, 0, {0xff1b, 0, 0xff1b, 0}), VkEscape},
        {"x11: Backspace", X11Key(Qt::Key_Backspace, {}, 22, 0xff08, 0, {0xff08, 0xff08, 0xff08, 0xff08}), VkBack},
        {"x11: main + (Shift+=)", X11Key(Qt::Key_Plus, Qt::ShiftModifier, 21, 0x2b, XShift, UsEqual), VkOemPlus},
        {"x11: main -", X11Key(Qt::Key_Minus, {}, 20, 0x2d, 0, UsMinus), VkOemMinus},
        {"x11: main /", X11Key(Qt::Key_Slash, {}, 61, 0x2f, 0, UsSlash), VkOem2},
        // AZERTY types & and _ on the digit keys unshifted; Windows still names them 1 and 8.
        {"x11 azerty: & key", X11Key(Qt::Key_Ampersand, {}, 10, 0x26, 0, FrAmpersand1), '1'},
        {"x11 azerty: Shift+& key", X11Key(Qt::Key_1, Qt::ShiftModifier, 10, 0x31, XShift, FrAmpersand1), '1'},
        {"x11 azerty: _ key", X11Key(Qt::Key_Underscore, {}, 17, 0x5f, 0, FrUnderscore8), '8'},
        {"x11 us,ru: a key in the Russian group", X11Key(0x424, {}, 38, 0x6c6, XSecondGroup, RuEfThenUsA), 'A'},
        {"x11: no keyboard map, 8", X11Key(Qt::Key_8, {}, 17, 0x38, 0, {}), '8'},

        // Windows: the native virtual-key code is the code.
        {"windows: Shift+8", WindowsKey(Qt::Key_Asterisk, Qt::ShiftModifier, 0x09, '8'), '8'},
        {"windows: a", WindowsKey(Qt::Key_A, {}, 0x1e, 'A'), 'A'},
        {"windows: keypad 1, Num Lock on", WindowsKey(Qt::Key_1, Qt::KeypadModifier, 0x4f, VkNumpad0 + 1),
         VkNumpad0 + 1},
        {"windows: keypad 1, Num Lock off", WindowsKey(Qt::Key_End, Qt::KeypadModifier, 0x4f, VkEnd), VkEnd},
        {"windows: keypad Enter", WindowsKey(Qt::Key_Enter, Qt::KeypadModifier, 0x11c, VkReturn), VkReturn},
        {"windows: main +", WindowsKey(Qt::Key_Plus, Qt::ShiftModifier, 0x0d, VkOemPlus), VkOemPlus},
        {"windows: no native codes, 5", WindowsKey(Qt::Key_5, {}, 0, 0), '5'},
        // A character message Qt did not take with a key-down comes as a
        // press and release of no key (0), the character where the
        // virtual-key code goes: '5' behind a dead key on the 5 key, 13 of
        // Alt+keypad 1 3 with the scan code of Alt. No key.
        {"windows: the character '5' of a WM_CHAR", WindowsKey(0, {}, 0x06, '5'), 0},
        {"windows: the character 13 of a WM_CHAR", WindowsKey(0, {}, 0x38, 13), 0},

        // No native codes (Qt Test's events): only Qt's key and the keypad flag.
        {"synthetic: 8", SyntheticKey(Qt::Key_8), '8'},
        {"synthetic: Shift+8 typed *", SyntheticKey(Qt::Key_Asterisk, Qt::ShiftModifier), 0},
        {"synthetic: keypad 7", SyntheticKey(Qt::Key_7, Qt::KeypadModifier), VkNumpad0 + 7},
        {"synthetic: keypad Home", SyntheticKey(Qt::Key_Home, Qt::KeypadModifier), VkHome},
        {"synthetic: keypad *", SyntheticKey(Qt::Key_Asterisk, Qt::KeypadModifier), VkMultiply},
        {"synthetic: keypad +", SyntheticKey(Qt::Key_Plus, Qt::KeypadModifier), VkAdd},
        {"synthetic: keypad -", SyntheticKey(Qt::Key_Minus, Qt::KeypadModifier), VkSubtract},
        {"synthetic: keypad /", SyntheticKey(Qt::Key_Slash, Qt::KeypadModifier), VkDivide},
        {"synthetic: main +", SyntheticKey(Qt::Key_Plus, Qt::ShiftModifier), VkOemPlus},
        {"synthetic: main -", SyntheticKey(Qt::Key_Minus), VkOemMinus},
        {"synthetic: main =", SyntheticKey(Qt::Key_Equal), VkOemPlus},
        {"synthetic: main /", SyntheticKey(Qt::Key_Slash), VkOem2},
        {"synthetic: Shift+a", SyntheticKey(Qt::Key_A, Qt::ShiftModifier), 'A'},
        {"synthetic: f", SyntheticKey(Qt::Key_F), 'F'},
        {"synthetic: g", SyntheticKey(Qt::Key_G), 'G'},
        {"synthetic: Return", SyntheticKey(Qt::Key_Return), VkReturn},
        {"synthetic: keypad Enter", SyntheticKey(Qt::Key_Enter, Qt::KeypadModifier), VkReturn},
        {"synthetic: Escape", SyntheticKey(Qt::Key_Escape), VkEscape},
        {"synthetic: Backspace", SyntheticKey(Qt::Key_Backspace), VkBack},
        {"synthetic: F1", SyntheticKey(Qt::Key_F1), 0},
        {"synthetic on x11: keypad *", SyntheticKey(Qt::Key_Asterisk, Qt::KeypadModifier, Platform::X11), VkMultiply},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.fields << row.virtualKey;
}

void TestKeyMap::virtualKey() {
    QFETCH(KeyFields, fields);
    QFETCH(int, virtualKey);
    QCOMPARE(ostracalc::VirtualKeyFor(fields), virtualKey);
}

#ifdef OSTRACALC_HAVE_XKB
// The same mapping fed from real keyboard maps, as KeyFieldsOf reads them: on
// X11 the server's map and the event's group; on Wayland the compositor's map,
// the xkb modifier mask and no group, which the typed keysym tells. Each row
// runs on both.
void TestKeyMap::virtualKeyFromKeyboardMap_data() {
    QTest::addColumn<QByteArray>("layout");
    QTest::addColumn<quint32>("keycode");
    QTest::addColumn<quint32>("state");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<int>("virtualKey");

    struct Row {
        const char* name;
        const char* layout;
        quint32 keycode;
        quint32 state;  // X core state: modifiers, group in bits 13-14
        int virtualKey;
    };
    static const Row rows[] = {
        {"us: 8", "us", 17, 0, '8'},
        {"us: Shift+8", "us", 17, XShift, '8'},
        {"us: Ctrl+Shift+8", "us", 17, (XControl | XShift), '8'},
        {"us: Caps Lock a", "us", 38, XLock, 'A'},
        {"us: Shift+Caps Lock f", "us", 41, (XLock | XShift), 'F'},
        {"us: q", "us", 24, 0, 'Q'},
        {"us: keypad 3, Num Lock on", "us", 89, XNumLock, VkNumpad0 + 3},
        {"us: keypad 3, Num Lock off", "us", 89, 0, int(VkNext)},
        {"us: Shift+keypad 3, Num Lock on", "us", 89, (XNumLock | XShift), int(VkNext)},
        {"us: Shift+keypad 3, Num Lock off", "us", 89, XShift, int(VkNext)},
        {"us: Shift+keypad ., Num Lock on", "us", 91, (XNumLock | XShift), int(VkDelete)},
        {"us: keypad *", "us", 63, XNumLock, int(VkMultiply)},
        {"us: Shift+keypad +", "us", 86, XShift, int(VkAdd)},
        {"us: keypad Enter", "us", 104, 0, int(VkReturn)},
        {"us: Shift+= (+)", "us", 21, XShift, int(VkOemPlus)},
        {"us: Alt+h", "us", 43, XMod1, 'H'},
        {"fr: & key", "fr", 10, 0, '1'},
        {"fr: Shift+& key", "fr", 10, XShift, '1'},
        {"fr: a, where us has q", "fr", 24, 0, 'A'},
        {"de: z, where us has y", "de", 29, 0, 'Z'},
        {"us,ru: a key, Russian group", "us,ru", 38, XSecondGroup, 'A'},
        {"us,ru: Shift+8, Russian group", "us,ru", 17, (XSecondGroup | XShift), '8'},
        {"us,fr: a, where us has q, French group", "us,fr", 24, XSecondGroup, 'A'},
        {"fr,us: 1 key, US group", "fr,us", 10, XSecondGroup, '1'},
        {"fr,us: & key, French group", "fr,us", 10, 0, '1'},
        // A key that carries a digit is that digit's, shifted or not; a key
        // that carries none keeps what its keycap shows.
        {"fr: - key, 6 shifted", "fr", 15, 0, '6'},
        {"fr: Shift+- key", "fr", 15, XShift, '6'},
        {"fr: a grave key, 0 shifted", "fr", 19, 0, '0'},
        {"fr: ) key, no digit", "fr", 20, 0, 0},
        {"fr: , key, where us has m", "fr", 58, 0, int(VkOemComma)},
        {"be: section key, 6 shifted", "be", 15, 0, '6'},
        {"be: c cedilla key, 9 shifted", "be", 18, 0, '9'},
        {"cz: + key, 1 shifted", "cz", 10, 0, '1'},
        {"cz: e caron key, 2 shifted", "cz", 11, 0, '2'},
        {"cz: e acute key, 0 shifted", "cz", 19, 0, '0'},
        {"cz: z, where us has y", "cz", 29, 0, 'Z'},
        {"sk: l caron key, 2 shifted", "sk", 11, 0, '2'},
        {"sk: Shift+y acute key", "sk", 16, XShift, '7'},
        {"de: 6", "de", 15, 0, '6'},
        {"de: sharp s key, no digit", "de", 20, 0, 0},
        {"us: - key", "us", 20, 0, int(VkOemMinus)},
        {"us: Shift+- key", "us", 20, XShift, int(VkOemMinus)},
        {"hu: 0 key, left of 1", "hu", 49, 0, '0'},
        {"hu: o diaeresis key, where us has 0", "hu", 19, 0, 0},
        {"lt: a ogonek key, 1 on the third level", "lt", 10, 0, '1'},
        {"lt(lekp): a, a digit on the third level", "lt(lekp)", 38, 0, 'A'},
        {"cz(rus): key with 4 shifted and 7 on the third level", "cz(rus)", 16, 0, '7'},
        {"vn: a breve key, a digit row without digits", "vn", 10, 0, 0},
        {"kz: a digit row without digits, no Latin layout", "kz", 11, 0, '2'},
        {"us(dvorak): Alt+d, where us has h", "us(dvorak)", 43, XMod1, 'D'},
        {"us(dvorak): Alt+h, where us has j", "us(dvorak)", 44, XMod1, 'H'},
        // Without Latin letters on a key, the map's first Latin layout names
        // it, or where there is none, the US layout's key in its place.
        {"ru: a key", "ru", 38, 0, 'A'},
        {"ru: f key", "ru", 41, 0, 'F'},
        {"ru: Alt+h key", "ru", 43, XMod1, 'H'},
        {"ru: Shift+1", "ru", 10, XShift, '1'},
        {"ru: . key, where us has /", "ru", 61, 0, int(VkOem2)},
        {"ru: Enter", "ru", 36, 0, int(VkReturn)},
        {"ru: Escape", "ru", 9, 0, int(VkEscape)},
        {"ru,us: c key, Russian group", "ru,us", 54, 0, 'C'},
        {"ru,us: e key, Russian group", "ru,us", 26, 0, 'E'},
        {"ru,us: b key, US group", "ru,us", 56, XSecondGroup, 'B'},
        {"us,ru: d key, Russian group", "us,ru", 40, XSecondGroup, 'D'},
        {"ru,fr: key where us has q, Russian group", "ru,fr", 24, 0, 'A'},
        {"ru,fr: key where us has m, Russian group", "ru,fr", 58, 0, int(VkOemComma)},
        {"gr: a key", "gr", 38, 0, 'A'},
        {"gr: b key", "gr", 56, 0, 'B'},
        {"il: a key", "il", 38, 0, 'A'},
        {"il: e key", "il", 26, 0, 'E'},
        {"ara: c key", "ara", 54, 0, 'C'},
        {"ara: f key", "ara", 41, 0, 'F'},
        {"ara: 5", "ara", 14, 0, '5'},
    };
    for (const bool wayland : {false, true}) {
        for (const Row& row : rows) {
            QTest::addRow("%s: %s", wayland ? "wayland" : "x11", row.name)
                << QByteArray(row.layout) << row.keycode << row.state << wayland << row.virtualKey;
        }
    }
}

void TestKeyMap::virtualKeyFromKeyboardMap() {
    QFETCH(QByteArray, layout);
    QFETCH(quint32, keycode);
    QFETCH(quint32, state);
    QFETCH(bool, wayland);
    QFETCH(int, virtualKey);

    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    QVERIFY(context);
    const xkb_rule_names names{"evdev", "pc105", layout.constData(), "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    QVERIFY2(keymap, "no keyboard map: is xkb-data installed?");
    std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> xkbState(xkb_state_new(keymap.get()), &xkb_state_unref);
    const auto mask = [&](const char* name, quint32 bit) -> xkb_mod_mask_t {
        return (state & bit) ? 1u << xkb_keymap_mod_get_index(keymap.get(), name) : 0;
    };
    const xkb_layout_index_t group = (state >> 13) & 3;
    xkb_state_update_mask(xkbState.get(), mask("Shift", XShift) | mask("Control", XControl) | mask("Mod1", XMod1), 0,
                          mask("Lock", XLock) | mask("Mod2", XNumLock), 0, 0, group);

    KeyFields fields;
    fields.nativeScanCode = keycode;
    fields.nativeVirtualKey = xkb_state_key_get_one_sym(xkbState.get(), keycode);
    if (wayland) {
        fields.platform = Platform::Wayland;
        fields.nativeModifiers = xkb_state_serialize_mods(xkbState.get(), XKB_STATE_MODS_EFFECTIVE);
        const quint32 typedIn = ostracalc::xkb::LayoutTyping(keymap.get(), keycode, fields.nativeVirtualKey);
        fields.keymap = ostracalc::xkb::KeymapKeysyms(keymap.get(), keycode, typedIn);
    } else {
        fields.platform = Platform::X11;
        fields.nativeModifiers = state;
        fields.keymap = ostracalc::xkb::KeymapKeysyms(keymap.get(), keycode, group);
    }
    QCOMPARE(ostracalc::VirtualKeyFor(fields), virtualKey);
}

// Every layout and variant the X keyboard data list, each alone in the map
// as X11 reads it: the keys of the digit row are the digits they carry
// (VK_1 to VK_0 where the row has its digits in order), and in a layout
// made for another script the keys where US has A to F are A to F.
void TestKeyMap::everyShippedLayout_data() {
    QTest::addColumn<QByteArray>("layout");

    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    QVERIFY(context);
    QFile list;
    for (unsigned i = 0; i < xkb_context_num_include_paths(context.get()) && !list.isOpen(); ++i) {
        list.setFileName(QString::fromLocal8Bit(xkb_context_include_path_get(context.get(), i)) + "/rules/base.lst");
        list.open(QIODevice::ReadOnly | QIODevice::Text);
    }
    QVERIFY2(list.isOpen(), "no rules/base.lst: is xkb-data installed?");
    // "! layout" lines name a layout; "! variant" lines a variant and, after
    // it, the layout it belongs to ("  dvorak  us: English (Dvorak)").
    QByteArray section;
    int layouts = 0;
    while (!list.atEnd()) {
        const QByteArray line = list.readLine().trimmed();
        if (line.startsWith("! ")) {
            section = line.mid(2);
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        // A place for the user's own layout, which the data do not ship.
        if (line.isEmpty() || words[0] == "custom") continue;
        if (section == "layout") {
            QTest::newRow(words[0].constData()) << words[0];
            ++layouts;
        } else if (section == "variant" && words.size() > 1 && words[1].endsWith(':')) {
            const QByteArray layout = words[1].chopped(1) + '(' + words[0] + ')';
            QTest::newRow(layout.constData()) << layout;
        }
    }
    QVERIFY2(layouts > 50, qPrintable(QString("only %1 layouts in %2").arg(layouts).arg(list.fileName())));
}

void TestKeyMap::everyShippedLayout() {
    QFETCH(QByteArray, layout);

    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    QVERIFY(context);
    const xkb_rule_names names{"evdev", "pc105", layout.constData(), "", ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    QVERIFY(keymap);
    const auto keysymsOn = [&](quint32 keycode, xkb_level_index_t levels) {
        QList<quint32> keysyms;
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* syms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap.get(), keycode, 0, level, &syms);
            for (int i = 0; i < count; ++i) keysyms << syms[i];
        }
        return keysyms;
    };
    const auto allLevels = [&](quint32 keycode) {
        return keysymsOn(keycode, xkb_keymap_num_levels_for_key(keymap.get(), keycode, 0));
    };
    const auto virtualKey = [&](quint32 keycode) {
        KeyFields fields;
        fields.platform = Platform::X11;
        fields.nativeScanCode = keycode;
        const QList<quint32> level1 = keysymsOn(keycode, 1);
        fields.nativeVirtualKey = level1.value(0);
        fields.keymap = ostracalc::xkb::KeymapKeysyms(keymap.get(), keycode, 0);
        return ostracalc::VirtualKeyFor(fields);
    };
    const auto isLatinLetter = [](quint32 sym) { return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z'); };
    const auto isDigit = [](quint32 sym) { return sym >= '0' && sym <= '9'; };
    QStringList faults;

    // Keycodes 10 to 19 are the digit row, "1" to "0" on US.
    for (quint32 keycode = 10; keycode <= 19; ++keycode) {
        const int place = keycode == 19 ? '0' : int('1' + keycode - 10);
        QList<quint32> digits = allLevels(keycode);
        digits.removeIf([&](quint32 sym) { return !isDigit(sym); });
        if (digits.isEmpty()) continue;
        // One-handed and other layouts that put other digits there: the key
        // is one of the digits its keycap shows.
        const int got = virtualKey(keycode);
        const bool right = digits.contains(quint32(place)) ? got == place : digits.contains(quint32(got));
        if (!right) faults << QString("key %1 (%2 on US) is %3").arg(keycode).arg(QChar(place)).arg(got);
    }

    // Where US has A to F (keycodes 38, 56, 54, 40, 26, 41), in a layout that
    // has no Latin letters on most of the letter keys (keycodes 24 to 33, 38
    // to 46, 52 to 58).
    int latinLetterKeys = 0;
    for (const auto& [first, last] : {std::pair{24u, 33u}, {38u, 46u}, {52u, 58u}}) {
        for (quint32 keycode = first; keycode <= last; ++keycode) {
            if (isLatinLetter(keysymsOn(keycode, 1).value(0))) ++latinLetterKeys;
        }
    }
    if (latinLetterKeys < 13) {
        const std::pair<quint32, int> aToF[] = {{38, 'A'}, {56, 'B'}, {54, 'C'}, {40, 'D'}, {26, 'E'}, {41, 'F'}};
        for (const auto& [keycode, letter] : aToF) {
            const QList<quint32> onKey = allLevels(keycode);
            const QList<quint32> keycap = keysymsOn(keycode, 2);
            // A key that shows a Latin letter, or carries a digit, is that.
            if (std::any_of(keycap.begin(), keycap.end(), isLatinLetter) ||
                std::any_of(onKey.begin(), onKey.end(), isDigit))
                continue;
            const int got = virtualKey(keycode);
            if (got != letter) faults << QString("key %1 (%2 on US) is %3").arg(keycode).arg(QChar(letter)).arg(got);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}
#endif

QTEST_MAIN(TestKeyMap)
#include "tst_key_map.moc"
