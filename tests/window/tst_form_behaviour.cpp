// The window at work: which handler each control runs, where the focus goes,
// digit enabling, the error box, key releases, Enter, arrows and shortcuts.
#include "form_fixture.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;
using ostracalc::test::MessageBoxCloser;

namespace {

// Digit buttons that the Dec, Hex and Olp rows of digitEnabling expect enabled and the Bin rows
// expect greyed. 0 and 1 are left out because they stay enabled in each of that test's rows, and
// it checks them by name.
const QStringList kDigitsTwoToNine = {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5",
                                      "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"};
// The letter digits, expected enabled in Hex and Olp and greyed in Dec and Bin.
const QStringList kLetters = {"BitBtnA", "BitBtnB", "BitBtnC", "BitBtnD", "BitBtnE", "BitBtnF"};

// Counts the key releases that reach a widget.
class ReleaseCounter : public QObject {
public:
    // Starts at 0 with each counter and is not reset, so a test compares running totals: 0 after
    // the first release, 1 after the second.
    int releases = 0;

protected:
    // Returning false lets the event go on to the widget, so counting does not change what is
    // being tested. As a filter on one widget it sees just the events delivered to that widget: a
    // release taken earlier on its way leaves the count as it was.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) ++releases;
        return false;
    }
};

// One key for the tables of errorBox and keyReleases. The default for the modifiers lets a row
// write a plain key as {Qt::Key_4} and a keypad key as {Qt::Key_7, pad}.
struct Keystroke {
    // A plain int rather than Qt::Key, like the int key columns of the other tables; QTest's own
    // calls in this class need it cast back to Qt::Key.
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Keystrokes = QList<Keystroke>;

}  // namespace

// Lets QVariant hold a Keystroke, and through Qt's own support for lists also Keystrokes, which
// addColumn and QFETCH need. The macro specialises a Qt template, so it has to stand at global
// scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Keystroke)

class FormBehaviourTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs these slots in the order declared and pairs a test with its table by the _data
    // suffix: renaming one without the other leaves the test without its rows. Each test builds a
    // FormFixture of its own for every row, so no row relies on what an earlier one clicked.
    void buttonsRunTheirHandlers_data();
    void buttonsRunTheirHandlers();
    void focusAfterClick_data();
    void focusAfterClick();
    void digitEnabling_data();
    void digitEnabling();
    void errorBox_data();
    void errorBox();
    void errorBoxFromOperatorKeyLeavesFocus();
    void keyThatClosedTheBoxWorksAgain_data();
    void keyThatClosedTheBoxWorksAgain();
    void releasesGoToTheHookNotTheWidget_data();
    void releasesGoToTheHookNotTheWidget();
    void keyReleases_data();
    void keyReleases();
    void overviewExample();
    void shortcuts_data();
    void shortcuts();
    void shortcutGreysFocusedButton_data();
    void shortcutGreysFocusedButton();
    void letterReleasedAfterAlt_data();
    void letterReleasedAfterAlt();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void altSpacePressesNoButton_data();
    void altSpacePressesNoButton();
    void arrowKeys_data();
    void arrowKeys();
    void keysWhileTheDisplayMenuIsOpen_data();
    void keysWhileTheDisplayMenuIsOpen();
};

void FormBehaviourTest::buttonsRunTheirHandlers_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("display");

    // Every digit button enters its own digit.
    const QStringList digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"};
    // Hex comes first because it enables the letters and shows a value without padding, so the
    // expected display is the digit's own name: BitBtnA must show "A". The same string also builds
    // the button's object name.
    for (const QString& digit : digits) {
        QTest::addRow("digit %s", qPrintable(digit)) << QStringList{"RadioButtonHex", "BitBtn" + digit} << digit;
    }

    struct Row {
        const char* name;
        QStringList clicks;
        const char* display;
    };
    // Worked in bits, 6 is 110 and 3 is 011. Rotated right by 3 in 16 bits, 110 becomes
    // 1100000000000000, or 49152; rotated left by 3 it is 110000, or 48. AND gives 010, OR 111 and
    // XOR 101. For the Byte row, 300 keeps its low 8 bits: 300 - 256 = 44. For the last row, ABCD
    // is 101 010 11 1100 1101, which fits the expected 5, 2, 3, C, D.
    const Row rows[] = {
        // Every operator button passes its own operator: 6 op 3 in Dec, Word.
        {"BitBtnROR", {"RadioButtonDec", "BitBtn6", "BitBtnROR", "BitBtn3", "BitBtnEq"}, "49152"},
        {"BitBtnROL", {"RadioButtonDec", "BitBtn6", "BitBtnROL", "BitBtn3", "BitBtnEq"}, "48"},
        {"BitBtnAND", {"RadioButtonDec", "BitBtn6", "BitBtnAND", "BitBtn3", "BitBtnEq"}, "2"},
        {"BitBtnOR", {"RadioButtonDec", "BitBtn6", "BitBtnOR", "BitBtn3", "BitBtnEq"}, "7"},
        {"BitBtnXOR", {"RadioButtonDec", "BitBtn6", "BitBtnXOR", "BitBtn3", "BitBtnEq"}, "5"},
        {"BitBtnPlus", {"RadioButtonDec", "BitBtn6", "BitBtnPlus", "BitBtn3", "BitBtnEq"}, "9"},
        {"BitBtnMinus", {"RadioButtonDec", "BitBtn6", "BitBtnMinus", "BitBtn3", "BitBtnEq"}, "3"},
        {"BitBtnMult", {"RadioButtonDec", "BitBtn6", "BitBtnMult", "BitBtn3", "BitBtnEq"}, "18"},
        {"BitBtnDiv", {"RadioButtonDec", "BitBtn6", "BitBtnDiv", "BitBtn3", "BitBtnEq"}, "2"},
        {"BitBtnMod", {"RadioButtonDec", "BitBtn6", "BitBtnMod", "BitBtn3", "BitBtnEq"}, "0"},
        {"Clear drops the pending operator",
         {"RadioButtonDec", "BitBtn5", "BitBtnPlus", "BitBtnClear", "BitBtn3", "BitBtnEq"},
         "3"},
        {"Clear shows 0 in Olp", {"BitBtn7", "BitBtnClear"}, "0"},
        {"Backspace", {"RadioButtonDec", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtnBackspace"}, "12"},
        {"= with nothing pending shows the value", {"BitBtnEq"}, "00000"},
        {"display type Bin", {"RadioButtonDec", "BitBtn5", "RadioButtonBin"}, "0000000000000101"},
        {"data size Byte masks", {"RadioButtonDec", "BitBtn3", "BitBtn0", "BitBtn0", "RadioButtonByte"}, "44"},
        {"data size DWord then Bin",
         {"RadioButtonHex", "RadioButtonDWord", "BitBtn1", "RadioButtonBin"},
         "00000000000000000000000000000001"},
        {"display type Olp", {"RadioButtonHex", "BitBtnA", "BitBtnB", "BitBtnC", "BitBtnD", "RadioButtonOlp"}, "523CD"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.clicks << QString(row.display);
}

// Checks the display alone, after the last click. Rows that choose no display type start from the
// window's own, Olp, where a value is shown in five places ("00000") but Clear leaves a single
// "0".
void FormBehaviourTest::buttonsRunTheirHandlers() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, display);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks(clicks);
    QCOMPARE(f.Display(), display);
}

// The table separates controls that hand the focus to Panel3 (digit, operator, Backspace, Clear)
// from those that keep it when clicked ("=" and the radio items). The display column shows whether
// the handler ran as well.
void FormBehaviourTest::focusAfterClick_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("display");

    struct Row {
        const char* name;
        const char* control;
        const char* focus;
        const char* display;
    };
    // In Olp a handler that shows the value again turns the opening "0" into "00000", as the
    // Backspace, "=" and data size rows expect. The last row clicks the item that is already
    // chosen, and its display staying "0" is the sign that no handler ran.
    static const Row rows[] = {
        {"digit", "BitBtn7", "Panel3", "00007"},
        {"operator", "BitBtnPlus", "Panel3", "0"},
        {"Backspace", "BitBtnBackspace", "Panel3", "00000"},
        {"Clear", "BitBtnClear", "Panel3", "0"},
        {"=", "BitBtnEq", "BitBtnEq", "00000"},
        {"display type item", "RadioButtonHex", "RadioButtonHex", "0"},
        {"data size item", "RadioButtonByte", "RadioButtonByte", "00000"},
        {"selected item: nothing runs", "RadioButtonOlp", "RadioButtonOlp", "0"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.control) << QString(row.focus) << QString(row.display);
}

// The window opens with the focus on Panel3, which is checked first. The digit click at the end
// therefore does its real work in the rows that left the focus elsewhere, such as on BitBtnEq,
// from where it has to be brought back.
void FormBehaviourTest::focusAfterClick() {
    QFETCH(QString, control);
    QFETCH(QString, focus);
    QFETCH(QString, display);
    FormFixture f;
    QVERIFY(f.Active());
    QCOMPARE(f.FocusName(), QStringLiteral("Panel3"));
    f.Click(control);
    QCOMPARE(f.FocusName(), focus);
    QCOMPARE(f.Display(), display);
    // A digit afterwards always brings the focus back to the button panel.
    f.Click("BitBtn1");
    QCOMPARE(f.FocusName(), QStringLiteral("Panel3"));
}

// The two flags stand for the two groups of buttons that change together. 0 and 1 have no column,
// since they are expected enabled in every row.
void FormBehaviourTest::digitEnabling_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("twoToNine");
    QTest::addColumn<bool>("letters");

    struct Row {
        const char* name;
        QStringList choices;
        bool twoToNine;
        bool letters;
    };
    // The Olp row goes through Hex because Olp is the opening choice, and clicking the chosen item
    // runs nothing. The row with Hex after Bin checks that greying is undone, and the Byte row
    // that a change of data size under Bin leaves the same buttons greyed.
    const Row rows[] = {
        {"Olp", {"RadioButtonHex", "RadioButtonOlp"}, true, true},
        {"Hex", {"RadioButtonHex"}, true, true},
        {"Dec", {"RadioButtonDec"}, true, false},
        {"Bin", {"RadioButtonBin"}, false, false},
        {"Bin, then Hex enables all again", {"RadioButtonBin", "RadioButtonHex"}, true, true},
        {"data size change applies the rule too", {"RadioButtonBin", "RadioButtonByte"}, false, false},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.choices << row.twoToNine << row.letters;
}

// All choices are made before the buttons are looked at, so a row states the outcome of the whole
// series, not of its steps.
void FormBehaviourTest::digitEnabling() {
    QFETCH(QStringList, choices);
    QFETCH(bool, twoToNine);
    QFETCH(bool, letters);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks(choices);
    QVERIFY(f.Find("BitBtn0")->isEnabled());
    QVERIFY(f.Find("BitBtn1")->isEnabled());
    for (const QString& name : kDigitsTwoToNine) QCOMPARE(f.Find(name)->isEnabled(), twoToNine);
    for (const QString& name : kLetters) QCOMPARE(f.Find(name)->isEnabled(), letters);
    // A click on a greyed button does nothing.
    const QString before = f.Display();
    // Clicks just those buttons the row expects to be greyed. In Dec that is A alone, as 7 is
    // enabled there and would rightly change the display; in Bin it is both.
    if (!letters) f.Click("BitBtnA");
    if (!twoToNine) f.Click("BitBtn7");
    QCOMPARE(f.Display(), before);
}

// A row first provokes the error, by clicks or by keys after them. It then gives the state the
// window must be left in, and at last some further clicks with the display they must lead to,
// which shows that the pending division can still be finished or dropped.
void FormBehaviourTest::errorBox_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<qint64>("dividend");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("then");
    QTest::addColumn<QString>("finally");

    // Enters 8 / 0 without evaluating it. Each row that uses this adds its own trigger: "=",
    // another operator or Enter.
    const QStringList divideByZero = {"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"};

    // The dividend and the pending operator are what must still be stored once the box has closed;
    // the focus is the window's at that moment; "then" and "finally" are the clicks after it and
    // their result.
    struct Row {
        const char* name;
        QStringList clicks;
        Keystrokes keys;
        qint64 dividend;
        int pending;
        const char* focus;
        QStringList then;
        const char* finally;
    };
    // After the box, typing 2 replaces the divisor 0, so "=" gives 8 / 2 = 4, also in the row
    // where "+" set off the division: the "+" itself was not recorded. The % row goes on with 7 %
    // 3 = 1. In the zero row no divisor is typed after "/", so the 0 already there is used, and
    // Clear then drops the division, which lets "=" show 0 without a second box.
    const Row rows[] = {
        {"= button", divideByZero + QStringList{"BitBtnEq"}, {}, 8, OpDiv, "BitBtnEq", {"BitBtn2", "BitBtnEq"}, "4"},
        {"operator button evaluates the division first",
         divideByZero + QStringList{"BitBtnPlus"},
         {},
         8,
         OpDiv,
         "BitBtnPlus",
         {"BitBtn2", "BitBtnEq"},
         "4"},
        {"% button",
         {"RadioButtonDec", "BitBtn7", "BitBtnMod", "BitBtn0", "BitBtnEq"},
         {},
         7,
         OpMod,
         "BitBtnEq",
         {"BitBtn3", "BitBtnEq"},
         "1"},
        {"zero divided by itself",
         {"RadioButtonDec", "BitBtn0", "BitBtnDiv", "BitBtnEq"},
         {},
         0,
         OpDiv,
         "BitBtnEq",
         {"BitBtnClear", "BitBtnEq"},
         "0"},
        {"Enter key", divideByZero, {{Qt::Key_Return}}, 8, OpDiv, "Panel3", {"BitBtn2", "BitBtnEq"}, "4"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << row.clicks << row.keys << row.dividend << row.pending << QString(row.focus)
                                << row.then << QString(row.finally);
    }
}

// The order matters: the closer has to exist before the clicks, as the box is modal and the click
// that opens it does not come back until the box is closed.
void FormBehaviourTest::errorBox() {
    QFETCH(QStringList, clicks);
    QFETCH(Keystrokes, keys);
    QFETCH(qint64, dividend);
    QFETCH(int, pending);
    QFETCH(QString, focus);
    QFETCH(QStringList, then);
    QFETCH(QString, finally);
    FormFixture f;
    QVERIFY(f.Active());
    MessageBoxCloser closer;
    f.Clicks(clicks);
    for (const Keystroke& k : keys) f.Key(k.key, k.modifiers);

    // Exactly one box, checked before front() is taken: on an empty list front() would be
    // undefined.
    QCOMPARE(closer.Boxes().size(), 1);
    const MessageBoxCloser::Seen& box = closer.Boxes().front();
    // The test executable is named so that its title is the program's own.
    QCOMPARE(box.title, QStringLiteral("Ostracalc"));
    QCOMPARE(box.text, QStringLiteral("Division by zero."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.applicationModal);
    // The cast gives both sides the same pointer type, which QCOMPARE's template needs. The box
    // has to belong to the form itself.
    QCOMPARE(box.parent, static_cast<const QWidget*>(&f.Form()));

    // Nothing of the failed step happened: the division is still pending.
    QCOMPARE(f.State().PendingOp, pending);
    // The cast to qint64 matches the table's column. In the first row the stored value is still 8,
    // not a quotient.
    QCOMPARE(qint64(f.State().StoredValue), dividend);
    // The divisor is still the entered 0 and still an open entry, which is why a 2 typed next
    // makes 2 and not a second number.
    QCOMPARE(qint64(f.State().CurrentValue), qint64(0));
    QCOMPARE(f.Display(), QStringLiteral("0"));

    // The focus is where it was, and the window takes input again. (Offscreen,
    // no window manager gives the window back its activation.)
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(f.WindowFocusName(), focus);
    f.Clicks(then);
    QCOMPARE(f.Display(), finally);
    // The further clicks opened no box of their own: the division was finished with a new divisor
    // or had been dropped.
    QCOMPARE(closer.Boxes().size(), 1);
}

// Pressing "+" with 8 / 0 entered has to evaluate the division first, and the error must stop the
// operator's handling there. What would have followed is checked piece by piece: the focus, the
// recorded operator and the start of a new entry.
void FormBehaviourTest::errorBoxFromOperatorKeyLeavesFocus() {
    FormFixture f;
    QVERIFY(f.Active());
    MessageBoxCloser closer;
    f.Clicks({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"});
    // The focus is put on a digit button on purpose. Were it on Panel3, where the digit click left
    // it, an operator that went on to move the focus there would go unnoticed.
    f.Find("BitBtn5")->setFocus();
    f.Key(Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(closer.Boxes().size(), 1);
    // The operator's last step, the focus to the button panel, did not run;
    // nor was the new operator recorded.
    QCOMPARE(f.WindowFocusName(), QStringLiteral("BitBtn5"));
    QCOMPARE(f.State().PendingOp, OpDiv);
    // NewEntry is still false: the 0 counts as an entry in progress, so the next digit goes on
    // with it.
    QVERIFY(!f.State().NewEntry);
}

// Enter and keypad Enter press the box's OK button, Escape dismisses it. All three also have a job
// in the window, "=" or Clear, which the test asks of them afterwards.
void FormBehaviourTest::keyThatClosedTheBoxWorksAgain_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    struct Row {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    static const Row rows[] = {
        {"Enter", Qt::Key_Return, {}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Escape", Qt::Key_Escape, {}},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.key << row.modifiers;
}

// The key's press closes the error box and its release never reaches the
// program (it was sent to the box's window, gone by the time it came). The
// key must still act the next time it is pressed and released in the window.
void FormBehaviourTest::keyThatClosedTheBoxWorksAgain() {
#ifdef Q_OS_WIN
    QSKIP("the system's message box closes on real key messages only: the Windows end-to-end test types them");
#endif
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    FormFixture f;
    QVERIFY(f.Active());
    // Counts the timer ticks that found a box on screen, not the boxes as such: a box that
    // outlives its key press is counted again at the next tick, and the check for exactly 1 then
    // fails.
    int boxes = 0;
    // A timer, because the click on "=" does not return while the box is open; the box's own event
    // loop keeps the timer running, so the key can be pressed from inside it.
    QTimer boxKeys;
    QObject::connect(&boxKeys, &QTimer::timeout, [&] {
        // Ticks before the box opens, or while it is not yet visible, find nothing to press and
        // leave the count alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (++boxes > 1) return box->reject();  // only so that a failing run ends
        // A press without its release, which is the situation under test. It goes to the box's
        // focused control, where a real key would arrive, or to the box if none has the focus.
        QTest::keyPress(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key), modifiers);
    });
    boxKeys.start(5);
    // The last of these clicks opens the box and comes back once the timer's key has closed it, so
    // the checks below run with no box on screen.
    f.Clicks({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0", "BitBtnEq"});
    QCOMPARE(boxes, 1);
    QVERIFY(!QApplication::activeModalWidget());

    // Keys go to the window's focused control: no window manager gives the
    // window back its activation here.
    const auto type = [&](int k, Qt::KeyboardModifiers m) { QTest::keyClick(f.Form().focusWidget(), Qt::Key(k), m); };
    // The unfinished 8 / 0 has to go before the next sum. For Escape the key under test does this
    // itself. Were it swallowed, 5 would become the divisor, "+" would evaluate 8 / 5 = 1, and the
    // end result would be 2 instead of 6.
    if (key == Qt::Key_Escape)
        type(key, modifiers);
    else
        f.Click("BitBtnClear");
    f.Clicks({"BitBtn5", "BitBtnPlus", "BitBtn1"});
    // In the two Enter rows this is the key under test: if it were swallowed, the display would
    // stay at the "1" just typed. The Escape row has already used its key and ends with a plain
    // Enter. Either way 5 + 1 must give 6.
    type(key == Qt::Key_Escape ? int(Qt::Key_Return) : key, modifiers);
    QCOMPARE(f.Display(), QStringLiteral("6"));
    // Still 1: neither clearing nor the new sum met the old division by zero again.
    QCOMPARE(boxes, 1);
}

void FormBehaviourTest::releasesGoToTheHookNotTheWidget_data() {
    QTest::addColumn<QString>("focus");

    struct Row {
        const char* name;
        const char* focus;
    };
    // One row for each kind of control that can hold the focus, since each has key handling of its
    // own that a release could otherwise end up in.
    static const Row rows[] = {
        {"button panel", "Panel3"},
        {"display line", "EditNumbers"},
        {"push button", "BitBtnEq"},
        {"radio item", "RadioButtonDWord"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.focus);
}

// Dec is chosen first so that 5 is an enabled digit and is shown without padding. The release is
// sent straight to the focused control, and the test then looks at both ends: the display for the
// calculator's reaction, the counter for what the control itself received.
void FormBehaviourTest::releasesGoToTheHookNotTheWidget() {
    QFETCH(QString, focus);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("RadioButtonDec");
    QWidget* control = f.Find(focus);
    control->setFocus();
    QCOMPARE(f.FocusName(), focus);
    ReleaseCounter counter;
    // Installed after the control has the focus, just before the first key. The counter is
    // destroyed before the fixture, and Qt drops a destroyed filter from the object it watched.
    control->installEventFilter(&counter);

    // Keys act on release only.
    QTest::keyPress(control, Qt::Key_5);
    // The press alone must not enter the digit; otherwise press and release together would give
    // "55".
    QCOMPARE(f.Display(), QStringLiteral("0"));
    QTest::keyRelease(control, Qt::Key_5);
    QCOMPARE(f.Display(), QStringLiteral("5"));
    QCOMPARE(counter.releases, 0);
    // The digit moved the focus to the button panel, so the focus has to be set again before the
    // Alt case.
    QCOMPARE(f.FocusName(), QStringLiteral("Panel3"));

    // A release with Alt held passes on to the widget, and runs nothing.
    control->setFocus();
    // A release with no press before it is enough, since keys act on release. With Alt it reaches
    // the control, raising the count to 1, and the 6 must not be appended to the 5.
    QTest::keyRelease(control, Qt::Key_6, Qt::AltModifier);
    QCOMPARE(counter.releases, 1);
    QCOMPARE(f.Display(), QStringLiteral("5"));
}

// The focus column is as important as the display here: Panel3 means a handler moved the focus
// from the display line, EditNumbers means it stayed there.
void FormBehaviourTest::keyReleases_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("focus");

    // Qt reports keys of the numeric pad with this modifier, and the operator keys in this table
    // are all pad keys.
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // The focus starts on the display line, which takes none of these keys.
    struct Row {
        const char* name;
        const char* type;
        Keystrokes keys;
        const char* display;
        const char* focus;
    };
    // The last rows separate three cases that all show "0". Enter runs "=" but leaves the focus. A
    // letter not allowed in Dec enters nothing, yet counts as a digit key and moves the focus. G
    // and the pad's period do nothing at all. In the Escape row, 4 and "+" are entered first so
    // that there is something to clear.
    const Row rows[] = {
        {"digits", "RadioButtonDec", {{Qt::Key_4}, {Qt::Key_2}}, "42", "Panel3"},
        {"keypad digits", "RadioButtonDec", {{Qt::Key_7, pad}, {Qt::Key_0, pad}}, "70", "Panel3"},
        {"letters", "RadioButtonHex", {{Qt::Key_F}, {Qt::Key_E}}, "FE", "Panel3"},
        {"Backspace", "RadioButtonDec", {{Qt::Key_4}, {Qt::Key_2}, {Qt::Key_Backspace}}, "4", "Panel3"},
        {"Escape clears", "RadioButtonDec", {{Qt::Key_4}, {Qt::Key_Plus, pad}, {Qt::Key_Escape}}, "0", "Panel3"},
        {"keypad +",
         "RadioButtonDec",
         {{Qt::Key_6}, {Qt::Key_Plus, pad}, {Qt::Key_3}, {Qt::Key_Return}},
         "9",
         "Panel3"},
        {"keypad -",
         "RadioButtonDec",
         {{Qt::Key_6}, {Qt::Key_Minus, pad}, {Qt::Key_3}, {Qt::Key_Enter, pad}},
         "3",
         "Panel3"},
        {"keypad *",
         "RadioButtonDec",
         {{Qt::Key_6}, {Qt::Key_Asterisk, pad}, {Qt::Key_3}, {Qt::Key_Return}},
         "18",
         "Panel3"},
        {"keypad /",
         "RadioButtonDec",
         {{Qt::Key_6}, {Qt::Key_Slash, pad}, {Qt::Key_3}, {Qt::Key_Return}},
         "2",
         "Panel3"},
        {"operator key moves the focus", "RadioButtonDec", {{Qt::Key_Plus, pad}}, "0", "Panel3"},
        {"Enter leaves the focus", "RadioButtonHex", {{Qt::Key_Return}}, "0", "EditNumbers"},
        {"a refused letter still moves the focus", "RadioButtonDec", {{Qt::Key_A}}, "0", "Panel3"},
        {"key outside the table", "RadioButtonDec", {{Qt::Key_G}, {Qt::Key_Period, pad}}, "0", "EditNumbers"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.type) << row.keys << QString(row.display) << QString(row.focus);
}

// The type is chosen before the focus is set, because clicking a radio item takes the focus. The
// other way round, the keys would start from that item and not from the display line.
void FormBehaviourTest::keyReleases() {
    QFETCH(QString, type);
    QFETCH(Keystrokes, keys);
    QFETCH(QString, display);
    QFETCH(QString, focus);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click(type);
    f.Find("EditNumbers")->setFocus();
    for (const Keystroke& k : keys) f.Key(k.key, k.modifiers);
    QCOMPARE(f.Display(), display);
    QCOMPARE(f.FocusName(), focus);
}

// One whole calculation followed through display and state: 12 in Hex is 18, and 18 + 3 = 21,
// shown as 15. It checks the stored values in between, which the table-driven tests mostly leave
// to the display.
void FormBehaviourTest::overviewExample() {
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("RadioButtonHex");
    // The click on Hex left the focus on the radio item, so it is moved to the button panel before
    // the typing starts.
    f.Form().FocusButtonPanel();
    f.Key(Qt::Key_1);
    QCOMPARE(f.Display(), QStringLiteral("1"));
    f.Key(Qt::Key_2);
    QCOMPARE(f.Display(), QStringLiteral("12"));
    QCOMPARE(qint64(f.State().CurrentValue), qint64(18));
    f.Key(Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(f.State().PendingOp, OpPlus);
    f.Key(Qt::Key_3);
    QCOMPARE(f.Display(), QStringLiteral("3"));
    f.Key(Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.Display(), QStringLiteral("15"));
    QCOMPARE(qint64(f.State().CurrentValue), qint64(21));
    // After "=" the result is in both values and no operator is pending. With NewEntry set, a
    // digit typed next starts a new number instead of being appended to 15.
    QCOMPARE(qint64(f.State().StoredValue), qint64(21));
    QCOMPARE(f.State().PendingOp, kNoOperator);
    QVERIFY(f.State().NewEntry);
}

// Varies the control with the focus, as the shortcuts must work from anywhere in the window, and
// the modifiers, as Alt has to be held alone.
void FormBehaviourTest::shortcuts_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("display");

    constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
    // The value 5 has just been typed in Olp: "00005", NewEntry false.
    struct Row {
        const char* name;
        const char* focus;
        int key;
        Qt::KeyboardModifiers modifiers;
        // The display type expected afterwards: 0 is Olp, 1 Hex, 2 Dec, 3 Bin. As the window
        // starts in Olp, 0 also means that nothing was changed.
        int type;
        const char* display;
    };
    // The value 5 reads "5" in Hex and Dec and is filled up to the 16 digits of a Word in Bin. The
    // rows where nothing happens keep "00005", the padded Olp form.
    static const Row rows[] = {
        {"Alt+H", "Panel3", Qt::Key_H, alt, 1, "5"},
        {"Alt+D", "Panel3", Qt::Key_D, alt, 2, "5"},
        {"Alt+B", "Panel3", Qt::Key_B, alt, 3, "0000000000000101"},
        {"Alt+H from the display line", "EditNumbers", Qt::Key_H, alt, 1, "5"},
        {"Alt+D from a button", "BitBtnEq", Qt::Key_D, alt, 2, "5"},
        {"Alt+B from a data-size item", "RadioButtonQWord", Qt::Key_B, alt, 3, "0000000000000101"},
        {"Alt+H from a display-type item", "RadioButtonOlp", Qt::Key_H, alt, 1, "5"},
        {"Alt+O while Olp is shown does nothing", "Panel3", Qt::Key_O, alt, 0, "00005"},
        {"Alt+Shift+H does nothing", "Panel3", Qt::Key_H, alt | Qt::ShiftModifier, 0, "00005"},
        {"Ctrl+Alt+H does nothing", "Panel3", Qt::Key_H, alt | Qt::ControlModifier, 0, "00005"},
        {"Alt+X is no shortcut", "Panel3", Qt::Key_X, alt, 0, "00005"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString(row.focus) << row.key << row.modifiers << row.type << QString(row.display);
    }
}

void FormBehaviourTest::shortcuts() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, type);
    QFETCH(QString, display);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("BitBtn5");
    // Makes sure of the starting point: a digit has left the entry open, so a NewEntry found true
    // later must come from the change of type.
    QVERIFY(!f.State().NewEntry);
    f.Find(focus)->setFocus();
    QTest::keyClick(f.Find(focus), Qt::Key(key), modifiers);
    QCOMPARE(f.Form().DataTypeIndex(), type);
    QCOMPARE(f.Display(), display);
    // A change of display type starts a new entry; no change touches nothing.
    QCOMPARE(f.State().NewEntry, type != 0);
    // The shortcut leaves the focus alone, even when it is on a display type item: with Alt+H from
    // RadioButtonOlp, Hex becomes the checked item while Olp keeps the focus.
    QCOMPARE(f.FocusName(), focus);
    // The item of the chosen display type is the checked one.
    const QStringList items = {"RadioButtonOlp", "RadioButtonHex", "RadioButtonDec", "RadioButtonBin"};
    // The list is in the order of DataTypeIndex, so the expected index also picks the item that
    // has to be checked.
    QVERIFY(f.Find<QRadioButton>(items[type])->isChecked());
}

void FormBehaviourTest::shortcutGreysFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("afterEnter");

    // Hex, "1 +" entered, the focus on a digit button reached by Tab; then the
    // shortcut, then Enter (press and release).
    struct Row {
        const char* name;
        const char* button;
        int key;
        const char* focus;
        const char* afterEnter;
    };
    // When A or 5 is greyed, Enter finds no button to press, and "=" uses the 1 on display as
    // second operand: 1 + 1 = 2, or 10 in Bin. When the button stays enabled, Enter's press clicks
    // it and the release runs "=": 1 + 5 = 6, and 1 + 0 = 1.
    static const Row rows[] = {
        {"Alt+D greys the focused A: Enter presses nothing, then runs =", "BitBtnA", Qt::Key_D, "Panel3", "2"},
        {"Alt+B greys the focused 5: Enter presses nothing, then runs =", "BitBtn5", Qt::Key_B, "Panel3",
         "0000000000000010"},
        {"Alt+D leaves 5 enabled and focused: Enter presses it", "BitBtn5", Qt::Key_D, "BitBtn5", "6"},
        {"Alt+B leaves 0 enabled and focused: Enter presses it", "BitBtn0", Qt::Key_B, "BitBtn0", "0000000000000001"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.button) << row.key << QString(row.focus) << QString(row.afterEnter);
}

// Left to itself, Qt moves the focus of a widget being disabled on along the tab order, possibly
// to another button, which Enter would then press. The expected focus after greying is therefore
// the button panel, checked before Enter is sent.
void FormBehaviourTest::shortcutGreysFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, focus);
    QFETCH(QString, afterEnter);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonHex", "BitBtn1", "BitBtnPlus"});
    f.Find(button)->setFocus(Qt::TabFocusReason);
    f.Key(key, Qt::AltModifier);
    QCOMPARE(f.FocusName(), focus);
    f.Key(Qt::Key_Return);
    QCOMPARE(f.Display(), afterEnter);
}

void FormBehaviourTest::letterReleasedAfterAlt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("display");
    QTest::addColumn<qint64>("stored");

    // "5" typed in Olp; the shortcut's letter comes up after Alt, as an ordinary release.
    struct Row {
        const char* name;
        int key;
        int type;
        const char* display;
        qint64 stored;
    };
    // The shortcut has set NewEntry, so a letter that counts as a digit first moves the 5 to
    // StoredValue and starts again at 0, and is then refused as too large for the type. The
    // display shows 0 in the new type and 5 is stored. H is no digit: the 5 stays on display and
    // nothing is stored.
    static const Row rows[] = {
        {"D is a digit: refused in Dec, but it starts a new entry", Qt::Key_D, 2, "0", 5},
        {"B is a digit: refused in Bin, but it starts a new entry", Qt::Key_B, 3, "0000000000000000", 5},
        {"H is no key of the table", Qt::Key_H, 1, "5", 0},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.key << row.type << QString(row.display) << row.stored;
}

// Press and release are sent apart, with different modifiers, which a single key click could not
// do. The type is checked in between, as the shortcut acts on the press.
void FormBehaviourTest::letterReleasedAfterAlt() {
    QFETCH(int, key);
    QFETCH(int, type);
    QFETCH(QString, display);
    QFETCH(qint64, stored);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("BitBtn5");
    QWidget* panel = f.Find("Panel3");
    QTest::keyPress(panel, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(f.Form().DataTypeIndex(), type);
    QTest::keyRelease(panel, Qt::Key(key), Qt::NoModifier);
    QCOMPARE(f.Display(), display);
    QCOMPARE(qint64(f.State().StoredValue), stored);
}

// Enter acts twice: its press clicks a focused push button, its release runs "=". The columns
// therefore hold the display after each half, and the focus between them.
void FormBehaviourTest::enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("focusAfterPress");
    QTest::addColumn<QString>("afterRelease");

    // Dec, "5" "+" entered; then Enter with the focus on a control.
    struct Row {
        const char* name;
        const char* button;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* afterPress;
        const char* focusAfterPress;
        const char* afterRelease;
    };
    // With 3 focused, the press enters 3 and the release gives 5 + 3 = 8. With "=" focused, the
    // press gives 5 + 5 = 10 and the release evaluates once more with nothing pending, so 10
    // stays. Where nothing is pressed, the release uses the 5 on display as second operand: 5 + 5
    // = 10.
    static const Row rows[] = {
        {"digit button: digit on press, = on release", "BitBtn3", Qt::Key_Return, {}, "3", "Panel3", "8"},
        {"keypad Enter", "BitBtn3", Qt::Key_Enter, Qt::KeypadModifier, "3", "Panel3", "8"},
        {"= button: two evaluations", "BitBtnEq", Qt::Key_Return, {}, "10", "BitBtnEq", "10"},
        {"Shift+Enter presses nothing", "BitBtn3", Qt::Key_Return, Qt::ShiftModifier, "5", "BitBtn3", "10"},
        {"Ctrl+Enter presses nothing", "BitBtn3", Qt::Key_Return, Qt::ControlModifier, "5", "BitBtn3", "10"},
        {"radio item is no push button", "RadioButtonHex", Qt::Key_Return, {}, "5", "RadioButtonHex", "10"},
        {"button panel", "Panel3", Qt::Key_Return, {}, "5", "Panel3", "10"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString(row.button) << row.key << row.modifiers << QString(row.afterPress)
                                << QString(row.focusAfterPress) << QString(row.afterRelease);
    }
}

void FormBehaviourTest::enterPressesFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, afterPress);
    QFETCH(QString, focusAfterPress);
    QFETCH(QString, afterRelease);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonDec", "BitBtn5", "BitBtnPlus"});
    // The "=" row gets a second operand typed in, so that the press on that button has a complete
    // sum to evaluate.
    if (button == "BitBtnEq") f.Clicks({"BitBtn5"});
    f.Find(button)->setFocus();
    QTest::keyPress(f.Find(button), Qt::Key(key), modifiers);
    QCOMPARE(f.Display(), afterPress);
    QCOMPARE(f.FocusName(), focusAfterPress);
    // Sent to whatever has the focus now, as a real release would be: the press on a digit button
    // has moved the focus to Panel3 in the meantime.
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(f.Display(), afterRelease);
    // Still Dec: Enter on the unchosen Hex item must not choose it.
    QCOMPARE(f.Form().DataTypeIndex(), 2);
}

void FormBehaviourTest::altSpacePressesNoButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("altUpFirst");

    // Dec, "1 +" entered.
    struct Row {
        const char* name;
        const char* focus;
        // When true, the release comes as a plain Space. Qt clicks a button on that release if it
        // is down, so the press must not have pushed it down in the first place.
        bool altUpFirst;
    };
    // Any click would show in one of the checks: 5 and Clear change the display, "=" shows 2 and
    // ends the pending addition, and the Bin item changes the display type.
    static const Row rows[] = {
        {"digit button", "BitBtn5", false},
        {"digit button, Alt let go before Space", "BitBtn5", true},
        {"= button", "BitBtnEq", false},
        {"Clear", "BitBtnClear", false},
        {"radio item not chosen", "RadioButtonBin", false},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.focus) << row.altUpFirst;
}

// With Alt, Space belongs to the system (the window menu): the focused button
// neither goes down on the press nor clicks on the release.
void FormBehaviourTest::altSpacePressesNoButton() {
    QFETCH(QString, focus);
    QFETCH(bool, altUpFirst);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonDec", "BitBtn1", "BitBtnPlus"});
    // QAbstractButton is the common base of the push buttons and the radio items, and it has
    // isDown(), which the test needs for both.
    auto* control = f.Find<QAbstractButton>(focus);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyPress(control, Qt::Key_Space, Qt::AltModifier);
    // Looked at between press and release, because a release could bring the button up again and
    // hide that it had been down.
    QVERIFY(!control->isDown());
    QTest::keyRelease(control, Qt::Key_Space, altUpFirst ? Qt::NoModifier : Qt::AltModifier);
    QVERIFY(!control->isDown());
    QCOMPARE(f.Display(), QStringLiteral("1"));
    QCOMPARE(f.State().PendingOp, OpPlus);
    QCOMPARE(f.Form().DataTypeIndex(), 2);
    QCOMPARE(f.FocusName(), focus);
}

// Each row checks the arrow twice: by the focus it leads to, and by what Enter does from there,
// which tells a button that can be pressed from a panel or radio item that cannot.
void FormBehaviourTest::arrowKeys_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<QString>("afterEnter");

    // "1 +" entered first; then the arrow, then Enter (press and release), which
    // presses the button moved to, if any, then runs "=".
    struct Row {
        const char* name;
        const char* type;
        const char* from;
        // May also hold modifiers, combined into the one number as QKeyCombination does it; a
        // plain arrow is the same as that arrow with none.
        int key;
        const char* to;
        int typeAfter;
        const char* afterEnter;
    };
    // With "1 +" entered, landing on 2 gives 1 + 2 = 3, and landing on 9 gives 10, shown as A in
    // Hex. Landing on a panel or a radio item presses nothing, so "=" adds the 1 on display: 2,
    // written in the type then chosen. Landing on Clear ends with 0. The typeAfter column differs
    // from the start just where the arrow chose another display type item.
    static const Row rows[] = {
        {"Right: next button", "RadioButtonHex", "BitBtn1", Qt::Key_Right, "BitBtn2", 1, "3"},
        {"Down: next in tab order", "RadioButtonHex", "BitBtn3", Qt::Key_Down, "BitBtn4", 1, "5"},
        {"Left: previous", "RadioButtonHex", "BitBtn0", Qt::Key_Left, "BitBtn9", 1, "A"},
        // "%" pressed evaluates 1 + 1 first; "=" then gives 2 % 2.
        {"Up: round to the last of the panel", "RadioButtonHex", "BitBtn1", Qt::Key_Up, "BitBtnMod", 1, "0"},
        {"Right: round to the first of the panel", "RadioButtonHex", "BitBtnMod", Qt::Key_Right, "BitBtn1", 1, "2"},
        {"greyed buttons are passed over", "RadioButtonBin", "BitBtn1", Qt::Key_Right, "BitBtn0", 3,
         "0000000000000001"},
        // "ROR" pressed evaluates 1 + 1 first; "=" then rotates 2 right by 2 in a Word.
        {"greyed letters are passed over", "RadioButtonDec", "BitBtn0", Qt::Key_Right, "BitBtnROR", 2, "32768"},
        {"Panel2: round to its first button", "RadioButtonHex", "BitBtnBackspace", Qt::Key_Right, "BitBtnClear", 1,
         "0"},
        // The button panel's siblings are the other panels, and no panel is a button.
        {"button panel: Right to the next panel", "RadioButtonHex", "Panel3", Qt::Key_Right, "Panel4", 1, "2"},
        {"button panel: Down to the next panel", "RadioButtonHex", "Panel3", Qt::Key_Down, "Panel4", 1, "2"},
        {"button panel: Left to the previous panel", "RadioButtonHex", "Panel3", Qt::Key_Left, "Panel2", 1, "2"},
        {"button panel: Up to the previous panel", "RadioButtonHex", "Panel3", Qt::Key_Up, "Panel2", 1, "2"},
        {"last panel: Right round to the first", "RadioButtonHex", "Panel4", Qt::Key_Right, "Panel1", 1, "2"},
        {"first panel: Left round to the last", "RadioButtonHex", "Panel1", Qt::Key_Left, "Panel4", 1, "2"},
        {"radio item: Right chooses the next", "RadioButtonHex", "RadioButtonHex", Qt::Key_Right, "RadioButtonDec", 2,
         "2"},
        {"radio item: Left chooses the previous", "RadioButtonHex", "RadioButtonHex", Qt::Key_Left, "RadioButtonOlp", 0,
         "00002"},
        {"radio item: Up goes round", "RadioButtonOlp", "RadioButtonOlp", Qt::Key_Up, "RadioButtonBin", 3,
         "0000000000000010"},
        {"data size item stays in its group", "RadioButtonHex", "RadioButtonByte", Qt::Key_Right, "RadioButtonQWord", 1,
         "2"},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << QString(row.type) << QString(row.from) << row.key << QString(row.to) << row.typeAfter
                                << QString(row.afterEnter);
    }

    // The display line is alone on its panel, and the arrows it does not use
    // itself are not the panel's to use: nothing moves.
    for (const auto& [name, arrow] : {std::pair{"Down", Qt::Key_Down}, std::pair{"Up", Qt::Key_Up},
                                      std::pair{"Right", Qt::Key_Right}, std::pair{"Left", Qt::Key_Left}}) {
        // The row's name is built by addRow from a printf pattern, and the arrow is cast because
        // the column was declared as int.
        QTest::addRow("display line: %s moves nothing", name)
            << "RadioButtonHex"
            << "EditNumbers" << int(arrow) << "EditNumbers" << 1 << "2";
    }

    // Only Alt keeps the window from handling the arrows, and the controls take none themselves.
    static const Row modifierRows[] = {
        {"Shift+Right on a radio item chooses the next", "RadioButtonHex", "RadioButtonHex",
         (Qt::SHIFT | Qt::Key_Right).toCombined(), "RadioButtonDec", 2, "2"},
        {"Alt+Right on a button moves nothing", "RadioButtonHex", "BitBtn1", (Qt::ALT | Qt::Key_Right).toCombined(),
         "BitBtn1", 1, "2"},
        {"Alt+Down on Panel2 moves nothing", "RadioButtonHex", "BitBtnClear", (Qt::ALT | Qt::Key_Down).toCombined(),
         "BitBtnClear", 1, "0"},
        {"Alt+Right on the button panel moves nothing", "RadioButtonHex", "Panel3",
         (Qt::ALT | Qt::Key_Right).toCombined(), "Panel3", 1, "2"},
        {"Alt+Right on a radio item chooses nothing", "RadioButtonHex", "RadioButtonHex",
         (Qt::ALT | Qt::Key_Right).toCombined(), "RadioButtonHex", 1, "2"},
    };
    // These rows share the struct and the columns of the first table, so arrowKeys treats both
    // alike.
    for (const Row& row : modifierRows) {
        QTest::newRow(row.name) << QString(row.type) << QString(row.from) << row.key << QString(row.to) << row.typeAfter
                                << QString(row.afterEnter);
    }
}

void FormBehaviourTest::arrowKeys() {
    QFETCH(QString, type);
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    QFETCH(int, typeAfter);
    QFETCH(QString, afterEnter);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({type, "BitBtn1", "BitBtnPlus"});
    // Taken before the arrow, to be compared after it: the expected text depends on the row's
    // display type.
    const QString shown = f.Display();
    f.Find(from)->setFocus();
    const auto keys = QKeyCombination::fromCombined(key);  // the key with any modifiers held
    f.Key(keys.key(), keys.keyboardModifiers());
    QCOMPARE(f.FocusName(), to);
    QCOMPARE(f.Form().DataTypeIndex(), typeAfter);
    // Null unless the target is a radio item, which decides the check that applies: an item
    // reached by an arrow must also be checked, while for any other target the display must be
    // unchanged. Choosing an item may rewrite the display, so the second check would not hold
    // there.
    auto* item = f.Find<QRadioButton>(to);
    if (item) QVERIFY(item->isChecked());
    // Moving among buttons presses none of them.
    if (!item) QCOMPARE(f.Display(), shown);
    // Goes to the control the arrow led to, and carries out both halves of Enter described at the
    // table.
    f.Key(Qt::Key_Return);
    QCOMPARE(f.Display(), afterEnter);
}

// The display line's own menu (a right click) takes the keyboard while it is
// open: what is typed there, or pressed there and released after it closed,
// runs nothing; the same key pressed again afterwards works.
void FormBehaviourTest::keysWhileTheDisplayMenuIsOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("displayAfter");  // after the key, pressed and released again

    struct Row {
        const char* name;
        int key;
        const char* displayAfter;
    };
    // The last press meets a 7 on display: 5 is appended to make 75, Escape clears to 0, and Enter
    // runs "=" with nothing pending, which shows 7 again.
    static const Row rows[] = {
        {"5", Qt::Key_5, "75"},
        {"Escape, which closes the menu", Qt::Key_Escape, "0"},
        {"Enter", Qt::Key_Return, "7"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.key << QString(row.displayAfter);
}

void FormBehaviourTest::keysWhileTheDisplayMenuIsOpen() {
    QFETCH(int, key);
    QFETCH(QString, displayAfter);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonDec", "BitBtn7"});
    auto* line = f.Find<QLineEdit>("EditNumbers");
    const QPoint inside = line->rect().center();
    // The event needs the point twice, in the line's own coordinates and in those of the screen,
    // where the menu opens.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, line->mapToGlobal(inside));
    QCoreApplication::sendEvent(line, &rightClick);
    // The line edit shows its menu without waiting for it to close, so sendEvent returns with the
    // menu open and the test can go on typing into it.
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());

    // Typed in the menu.
    QTest::keyClick(menu, Qt::Key_5);
    QCOMPARE(f.Display(), QStringLiteral("7"));
    // Pressed in the menu, released once it has closed.
    QTest::keyPress(menu, Qt::Key(key));
    // Escape has closed the menu by now, and a line edit's menu deletes itself on closing, so the
    // pointer is used just while a popup is still open.
    if (QApplication::activePopupWidget()) menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The release arrives at the window without a press that the window has seen. Acted upon, it
    // would turn the 7 into 75 for the first row and into 0 for Escape.
    QTest::keyRelease(&f.Form(), Qt::Key(key));
    QCOMPARE(f.Display(), QStringLiteral("7"));
    // The key is the calculator's again.
    QTest::keyClick(&f.Form(), Qt::Key(key));
    QCOMPARE(f.Display(), displayAfter);
}

// Defines main with a QApplication and runs the slots. The generated file after it is included
// here because the class is declared in a source file, and its code needs the full class above it.
QTEST_MAIN(FormBehaviourTest)
#include "tst_form_behaviour.moc"
