// What a screen reader gets from the window through Qt's accessibility
// interfaces: a spoken name and a role for every control, the display line's
// text as it changes, and which radio item of each group is selected.
#include <QAccessible>
#include <QSet>

#include "form_fixture.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

// The items of both groups, display type first.
const QStringList kRadioItems = {"RadioButtonOlp",   "RadioButtonHex",   "RadioButtonDec",  "RadioButtonBin",
                                 "RadioButtonQWord", "RadioButtonDWord", "RadioButtonWord", "RadioButtonByte"};

QAccessibleInterface* Accessible(const FormFixture& f, const QString& name) {
    QWidget* control = f.Find(name);
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

// The items of the two groups whose accessible state says checked.
QStringList CheckedItems(const FormFixture& f) {
    QStringList checked;
    for (const QString& item : kRadioItems) {
        const QAccessibleInterface* iface = Accessible(f, item);
        if (iface && iface->state().checked) checked << item;
    }
    return checked;
}

// Every interface below the given one, as a screen reader walks the tree.
void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& found) {
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child) continue;
        found << child;
        Walk(child, found);
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void names_data();
    void names();
    void everyControlNamedOnce();
    void displayText_data();
    void displayText();
    void radioSelection();
};

void AccessibilityTest::names_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");

    struct Row {
        const char* name;
        const char* control;
        const char* accessibleName;
        QAccessible::Role role;
    };
    static const Row displayAndGroups[] = {
        {"EditNumbers", "EditNumbers", "Display", QAccessible::EditableText},
        {"RadioGroupDataType", "RadioGroupDataType", "Display type", QAccessible::Grouping},
        {"RadioGroupDataSize", "RadioGroupDataSize", "Data size", QAccessible::Grouping},
    };
    for (const Row& row : displayAndGroups)
        QTest::newRow(row.name) << QString(row.control) << QString(row.accessibleName) << row.role;

    for (const char* item : {"Olp", "Hex", "Dec", "Bin", "QWord", "DWord", "Word", "Byte"}) {
        QTest::newRow(item) << QStringLiteral("RadioButton%1").arg(item) << item << QAccessible::RadioButton;
    }

    static const Row panelAndEditButtons[] = {
        // The focus returns to this panel after most actions: a screen reader says its name each time.
        {"Panel3", "Panel3", "Keypad", QAccessible::Border},
        {"BitBtnBackspace", "BitBtnBackspace", "Backspace", QAccessible::PushButton},
        {"BitBtnClear", "BitBtnClear", "Clear", QAccessible::PushButton},
    };
    for (const Row& row : panelAndEditButtons)
        QTest::newRow(row.name) << QString(row.control) << QString(row.accessibleName) << row.role;

    // Digits and letters are said as their captions.
    for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}) {
        QTest::newRow(digit) << QStringLiteral("BitBtn%1").arg(digit) << digit << QAccessible::PushButton;
    }

    static const Row operatorButtons[] = {
        {"BitBtnROR", "BitBtnROR", "Rotate right", QAccessible::PushButton},
        {"BitBtnROL", "BitBtnROL", "Rotate left", QAccessible::PushButton},
        {"BitBtnAND", "BitBtnAND", "And", QAccessible::PushButton},
        {"BitBtnOR", "BitBtnOR", "Or", QAccessible::PushButton},
        {"BitBtnXOR", "BitBtnXOR", "Exclusive or", QAccessible::PushButton},
        {"BitBtnPlus", "BitBtnPlus", "Plus", QAccessible::PushButton},
        {"BitBtnMinus", "BitBtnMinus", "Minus", QAccessible::PushButton},
        {"BitBtnMult", "BitBtnMult", "Multiply", QAccessible::PushButton},
        {"BitBtnDiv", "BitBtnDiv", "Divide", QAccessible::PushButton},
        {"BitBtnMod", "BitBtnMod", "Remainder", QAccessible::PushButton},
        {"BitBtnEq", "BitBtnEq", "Equals", QAccessible::PushButton},
    };
    for (const Row& row : operatorButtons)
        QTest::newRow(row.name) << QString(row.control) << QString(row.accessibleName) << row.role;
}

void AccessibilityTest::names() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    FormFixture f;
    QAccessibleInterface* iface = Accessible(f, control);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->role(), role);
    // Reachable from the window, where a screen reader starts.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.Form());
    QAccessibleInterface* up = iface;
    while (up && up->object() != window->object()) up = up->parent();
    QVERIFY(up);
}

void AccessibilityTest::everyControlNamedOnce() {
    FormFixture f;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.Form());
    QVERIFY(window);
    QCOMPARE(window->text(QAccessible::Name), f.Form().windowTitle());

    QList<QAccessibleInterface*> found;
    Walk(window, found);
    QMap<QAccessible::Role, int> perRole;
    QSet<QString> names;
    for (QAccessibleInterface* iface : found) {
        const QAccessible::Role role = iface->role();
        const QString name = iface->text(QAccessible::Name);
        const QString what = iface->object() ? iface->object()->objectName() : QStringLiteral("?");
        // A panel other than the keypad is only a grouping of named controls and stays unnamed.
        if (role == QAccessible::Border) continue;
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
        QVERIFY2(!names.contains(name), qPrintable(what + ": " + name + " is said twice"));
        names.insert(name);
        ++perRole[role];
    }
    // The walk reaches every control of the window and nothing unexpected.
    QMap<QAccessible::Role, int> expected;
    expected[QAccessible::PushButton] = 29;
    expected[QAccessible::RadioButton] = 8;
    expected[QAccessible::Grouping] = 2;
    expected[QAccessible::EditableText] = 1;
    QCOMPARE(perRole, expected);
    // The display-type group tells its shortcuts.
    QCOMPARE(Accessible(f, "RadioGroupDataType")->text(QAccessible::Description), QStringLiteral("Alt + O,H,D,B"));
}

void AccessibilityTest::displayText_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("text");

    struct Row {
        const char* name;
        QStringList clicks;
        const char* text;
    };
    const Row rows[] = {
        {"start", {}, "0"},
        {"a digit in Olp", {"BitBtn7"}, "00007"},
        {"12 + 3 in Hex", {"RadioButtonHex", "BitBtn1", "BitBtn2", "BitBtnPlus", "BitBtn3", "BitBtnEq"}, "15"},
        {"negative in Dec", {"RadioButtonDec", "BitBtn9", "BitBtnMinus", "BitBtn1", "BitBtn2", "BitBtnEq"}, "-3"},
        {"Bin", {"RadioButtonBin", "BitBtn1", "BitBtn0", "BitBtn1"}, "0000000000000101"},
        {"Backspace", {"RadioButtonHex", "BitBtnA", "BitBtnB", "BitBtnBackspace"}, "A"},
        {"Clear", {"RadioButtonHex", "BitBtnF", "BitBtnClear"}, "0"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.clicks << QString(row.text);
}

void AccessibilityTest::displayText() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, text);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks(clicks);
    QCOMPARE(f.Display(), text);

    QAccessibleInterface* display = Accessible(f, "EditNumbers");
    QVERIFY(display);
    QVERIFY(display->state().readOnly);
    QCOMPARE(display->text(QAccessible::Value), text);
    QAccessibleTextInterface* textInterface = display->textInterface();
    QVERIFY(textInterface);
    QCOMPARE(textInterface->characterCount(), text.size());
    QCOMPARE(textInterface->text(0, textInterface->characterCount()), text);
}

void AccessibilityTest::radioSelection() {
    FormFixture f;
    QVERIFY(f.Active());
    for (const QString& item : kRadioItems) {
        QVERIFY2(Accessible(f, item)->state().checkable, qPrintable(item));
    }
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonOlp", "RadioButtonWord"}));

    f.Click("RadioButtonHex");
    f.Click("RadioButtonQWord");
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonHex", "RadioButtonQWord"}));

    // A selection made from code by a shortcut shows the same way.
    f.Form().FocusButtonPanel();
    f.Key(Qt::Key_D, Qt::AltModifier);
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonDec", "RadioButtonQWord"}));
    // In Dec the letters are said to be unavailable, the digits are not.
    QVERIFY(Accessible(f, "BitBtnA")->state().disabled);
    QVERIFY(Accessible(f, "BitBtnF")->state().disabled);
    QVERIFY(!Accessible(f, "BitBtn9")->state().disabled);

    f.Key(Qt::Key_H, Qt::AltModifier);
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonHex", "RadioButtonQWord"}));
    QVERIFY(!Accessible(f, "BitBtnA")->state().disabled);

    // Under Olp a chosen data size is turned back to Word from code; the items follow.
    f.Key(Qt::Key_O, Qt::AltModifier);
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonOlp", "RadioButtonQWord"}));
    f.Click("RadioButtonDWord");
    QCOMPARE(CheckedItems(f), (QStringList{"RadioButtonOlp", "RadioButtonWord"}));
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
