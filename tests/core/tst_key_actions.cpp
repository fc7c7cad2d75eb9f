// The key table: what the release of each key runs, by virtual-key code.
#include <QTest>

#include "key_actions.h"

using namespace ostracalc;

// Checks KeyActionFor on its own, with no window: one key code goes in, and the resulting kind and
// code are compared with a table row.
class KeyActionsTest : public QObject {
    Q_OBJECT
private slots:
    void keyAction_data();
    void keyAction();
};

void KeyActionsTest::keyAction_data() {
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");

    // For digits the code is the character itself, for operators an Op constant, and otherwise 0.
    struct Row {
        const char* name;
        int virtualKey;
        KeyAction::Kind kind;
        int code;
    };
    // Letter and keypad codes overlap with characters: keypad 1 has the code of 'a' yet must give
    // '1'. The None rows sit just outside the accepted ranges, such as / and : around the digits,
    // or are keys easily confused with keypad ones.
    static const Row rows[] = {
        {"Backspace", VkBack, KeyAction::Backspace, 0},
        {"Enter", VkReturn, KeyAction::Equals, 0},
        {"Escape", VkEscape, KeyAction::Clear, 0},
        {"0", '0', KeyAction::Digit, '0'},
        {"9", '9', KeyAction::Digit, '9'},
        {"A", 'A', KeyAction::Digit, 'A'},
        {"F", 'F', KeyAction::Digit, 'F'},
        {"keypad 0", VkNumpad0, KeyAction::Digit, '0'},
        {"keypad 1 (the code of 'a')", VkNumpad0 + 1, KeyAction::Digit, '1'},
        {"keypad 9", VkNumpad9, KeyAction::Digit, '9'},
        {"keypad *", VkMultiply, KeyAction::Operator, OpMult},
        {"keypad +", VkAdd, KeyAction::Operator, OpPlus},
        {"keypad -", VkSubtract, KeyAction::Operator, OpMinus},
        {"keypad /", VkDivide, KeyAction::Operator, OpDiv},
        {"unknown key", 0, KeyAction::None, 0},
        {"below 0 (/)", '/', KeyAction::None, 0},
        {"above 9 (:)", ':', KeyAction::None, 0},
        {"below A (@)", '@', KeyAction::None, 0},
        {"G", 'G', KeyAction::None, 0},
        {"keypad separator", VkSeparator, KeyAction::None, 0},
        {"keypad decimal point", VkDecimal, KeyAction::None, 0},
        {"F1", VkF1, KeyAction::None, 0},
        {"keypad 5 without Num Lock", VkClear, KeyAction::None, 0},
        {"keypad 1 without Num Lock (End)", VkEnd, KeyAction::None, 0},
        {"Delete", VkDelete, KeyAction::None, 0},
        {"main +", VkOemPlus, KeyAction::None, 0},
        {"main -", VkOemMinus, KeyAction::None, 0},
        {"main /", VkOem2, KeyAction::None, 0},
    };
    // The kind travels as int to match its column, which spares registering the enum with Qt's
    // type system.
    for (const Row& row : rows) QTest::newRow(row.name) << row.virtualKey << int(row.kind) << row.code;
}

void KeyActionsTest::keyAction() {
    QFETCH(int, virtualKey);
    QFETCH(int, kind);
    QFETCH(int, code);
    const KeyAction expected{KeyAction::Kind(kind), code};
    // Compares whole actions, so a right kind with a wrong code is meant to fail too.
    QVERIFY(KeyActionFor(virtualKey) == expected);
}

QTEST_APPLESS_MAIN(KeyActionsTest)
#include "tst_key_actions.moc"
