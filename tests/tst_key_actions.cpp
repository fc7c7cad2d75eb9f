// The key table: what the release of each key runs, by virtual-key code.
#include <QTest>

#include "key_actions.h"

using namespace ostracalc;

// Qt Test runs the private slots by name: keyAction_data fills the table first, then keyAction
// runs once per row, so a wrong key is reported under its row's name.
class KeyActionsTest : public QObject {
    Q_OBJECT
private slots:
    void keyAction_data();
    void keyAction();
};

// The columns are plain int, which Qt Test can store without registering a type; a row's values
// must follow the columns' order.
void KeyActionsTest::keyAction_data() {
    QTest::addColumn<int>("virtualKey");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("code");

    QTest::newRow("Backspace") << int(VkBack) << int(KeyAction::Backspace) << 0;
    QTest::newRow("Enter") << int(VkReturn) << int(KeyAction::Equals) << 0;
    QTest::newRow("Escape") << int(VkEscape) << int(KeyAction::Clear) << 0;
    QTest::newRow("0") << int('0') << int(KeyAction::Digit) << int('0');
    QTest::newRow("9") << int('9') << int(KeyAction::Digit) << int('9');
    QTest::newRow("A") << int('A') << int(KeyAction::Digit) << int('A');
    QTest::newRow("F") << int('F') << int(KeyAction::Digit) << int('F');
    QTest::newRow("keypad 0") << int(VkNumpad0) << int(KeyAction::Digit) << int('0');
    // VkNumpad0 is 96, so this key is 97, the character code of 'a'. It must enter the digit 1,
    // not the hexadecimal digit A.
    QTest::newRow("keypad 1 (the code of 'a')") << VkNumpad0 + 1 << int(KeyAction::Digit) << int('1');
    QTest::newRow("keypad 9") << int(VkNumpad9) << int(KeyAction::Digit) << int('9');
    QTest::newRow("keypad *") << int(VkMultiply) << int(KeyAction::Operator) << int(OpMult);
    QTest::newRow("keypad +") << int(VkAdd) << int(KeyAction::Operator) << int(OpPlus);
    QTest::newRow("keypad -") << int(VkSubtract) << int(KeyAction::Operator) << int(OpMinus);
    QTest::newRow("keypad /") << int(VkDivide) << int(KeyAction::Operator) << int(OpDiv);
    QTest::newRow("unknown key") << 0 << int(KeyAction::None) << 0;
    // Codes 47, 58, 64 and 71 lie just outside '0' to '9' and 'A' to 'F', so these four rows catch
    // a range that is one too wide.
    QTest::newRow("below 0 (/)") << int('/') << int(KeyAction::None) << 0;
    QTest::newRow("above 9 (:)") << int(':') << int(KeyAction::None) << 0;
    QTest::newRow("below A (@)") << int('@') << int(KeyAction::None) << 0;
    QTest::newRow("G") << int('G') << int(KeyAction::None) << 0;
    // Codes 108 and 110 lie between the keypad's operators (106 to 111), so the operators cannot
    // be matched as one range.
    QTest::newRow("keypad separator") << int(VkSeparator) << int(KeyAction::None) << 0;
    QTest::newRow("keypad decimal point") << int(VkDecimal) << int(KeyAction::None) << 0;
    QTest::newRow("F1") << int(VkF1) << int(KeyAction::None) << 0;
    QTest::newRow("keypad 5 without Num Lock") << int(VkClear) << int(KeyAction::None) << 0;
    QTest::newRow("keypad 1 without Num Lock (End)") << int(VkEnd) << int(KeyAction::None) << 0;
    QTest::newRow("Delete") << int(VkDelete) << int(KeyAction::None) << 0;
    QTest::newRow("main +") << int(VkOemPlus) << int(KeyAction::None) << 0;
    QTest::newRow("main -") << int(VkOemMinus) << int(KeyAction::None) << 0;
    QTest::newRow("main /") << int(VkOem2) << int(KeyAction::None) << 0;
}

void KeyActionsTest::keyAction() {
    QFETCH(int, virtualKey);
    QFETCH(int, kind);
    QFETCH(int, code);
    const KeyAction expected{KeyAction::Kind(kind), code};
    QVERIFY(KeyActionFor(virtualKey) == expected);
}

// The table needs no event loop or window, so no application object is created.
QTEST_APPLESS_MAIN(KeyActionsTest)
#include "tst_key_actions.moc"
