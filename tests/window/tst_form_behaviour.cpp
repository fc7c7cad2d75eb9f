// The window at work: which handler each control runs, where the focus goes,
// digit enabling, the error box, key releases, Enter, arrows and shortcuts.
#include "form_fixture.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;
using ostracalc::test::MessageBoxCloser;

namespace {

const QStringList kDigitsTwoToNine = {"BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5",
                                      "BitBtn6", "BitBtn7", "BitBtn8", "BitBtn9"};
const QStringList kLetters = {"BitBtnA", "BitBtnB", "BitBtnC", "BitBtnD", "BitBtnE", "BitBtnF"};

// Counts the key releases that reach a widget.
class ReleaseCounter : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) ++releases;
        return false;
    }
};

struct Keystroke {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};
using Keystrokes = QList<Keystroke>;

}  // namespace

Q_DECLARE_METATYPE(Keystroke)

class FormBehaviourTest : public QObject {
    Q_OBJECT
private slots:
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
    for (const QString& digit : digits) {
        QTest::addRow("digit %s", qPrintable(digit)) << QStringList{"RadioButtonHex", "BitBtn" + digit} << digit;
    }
    // Every operator button passes its own operator: 6 op 3 in Dec, Word.
    const auto op = [](const char* button, const char* result) {
        QTest::newRow(button) << QStringList{"RadioButtonDec", "BitBtn6", button, "BitBtn3", "BitBtnEq"} << result;
    };
    op("BitBtnROR", "49152");
    op("BitBtnROL", "48");
    op("BitBtnAND", "2");
    op("BitBtnOR", "7");
    op("BitBtnXOR", "5");
    op("BitBtnPlus", "9");
    op("BitBtnMinus", "3");
    op("BitBtnMult", "18");
    op("BitBtnDiv", "2");
    op("BitBtnMod", "0");
    QTest::newRow("Clear drops the pending operator")
        << QStringList{"RadioButtonDec", "BitBtn5", "BitBtnPlus", "BitBtnClear", "BitBtn3", "BitBtnEq"} << "3";
    QTest::newRow("Clear shows 0 in Olp") << QStringList{"BitBtn7", "BitBtnClear"} << "0";
    QTest::newRow("Backspace") << QStringList{"RadioButtonDec", "BitBtn1", "BitBtn2", "BitBtn3", "BitBtnBackspace"}
                               << "12";
    QTest::newRow("= with nothing pending shows the value") << QStringList{"BitBtnEq"} << "00000";
    QTest::newRow("display type Bin") << QStringList{"RadioButtonDec", "BitBtn5", "RadioButtonBin"}
                                      << "0000000000000101";
    QTest::newRow("data size Byte masks")
        << QStringList{"RadioButtonDec", "BitBtn3", "BitBtn0", "BitBtn0", "RadioButtonByte"} << "44";
    QTest::newRow("data size DWord then Bin")
        << QStringList{"RadioButtonHex", "RadioButtonDWord", "BitBtn1", "RadioButtonBin"}
        << "00000000000000000000000000000001";
    QTest::newRow("display type Olp") << QStringList{"RadioButtonHex", "BitBtnA", "BitBtnB",
                                                     "BitBtnC",        "BitBtnD", "RadioButtonOlp"}
                                      << "523CD";
}

void FormBehaviourTest::buttonsRunTheirHandlers() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, display);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks(clicks);
    QCOMPARE(f.Display(), display);
}

void FormBehaviourTest::focusAfterClick_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("display");
    QTest::newRow("digit") << "BitBtn7"
                           << "Panel3"
                           << "00007";
    QTest::newRow("operator") << "BitBtnPlus"
                              << "Panel3"
                              << "0";
    QTest::newRow("Backspace") << "BitBtnBackspace"
                               << "Panel3"
                               << "00000";
    QTest::newRow("Clear") << "BitBtnClear"
                           << "Panel3"
                           << "0";
    QTest::newRow("=") << "BitBtnEq"
                       << "BitBtnEq"
                       << "00000";
    QTest::newRow("display type item") << "RadioButtonHex"
                                       << "RadioButtonHex"
                                       << "0";
    QTest::newRow("data size item") << "RadioButtonByte"
                                    << "RadioButtonByte"
                                    << "00000";
    QTest::newRow("selected item: nothing runs") << "RadioButtonOlp"
                                                 << "RadioButtonOlp"
                                                 << "0";
}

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

void FormBehaviourTest::digitEnabling_data() {
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<bool>("twoToNine");
    QTest::addColumn<bool>("letters");
    QTest::newRow("Olp") << QStringList{"RadioButtonHex", "RadioButtonOlp"} << true << true;
    QTest::newRow("Hex") << QStringList{"RadioButtonHex"} << true << true;
    QTest::newRow("Dec") << QStringList{"RadioButtonDec"} << true << false;
    QTest::newRow("Bin") << QStringList{"RadioButtonBin"} << false << false;
    QTest::newRow("Bin, then Hex enables all again") << QStringList{"RadioButtonBin", "RadioButtonHex"} << true << true;
    QTest::newRow("data size change applies the rule too")
        << QStringList{"RadioButtonBin", "RadioButtonByte"} << false << false;
}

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
    if (!letters) f.Click("BitBtnA");
    if (!twoToNine) f.Click("BitBtn7");
    QCOMPARE(f.Display(), before);
}

void FormBehaviourTest::errorBox_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<qint64>("dividend");
    QTest::addColumn<int>("pending");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QStringList>("then");
    QTest::addColumn<QString>("finally");
    const QStringList divideByZero = {"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"};
    QTest::newRow("= button") << divideByZero + QStringList{"BitBtnEq"} << Keystrokes{} << qint64(8) << 8 << "BitBtnEq"
                              << QStringList{"BitBtn2", "BitBtnEq"} << "4";
    QTest::newRow("operator button evaluates the division first")
        << divideByZero + QStringList{"BitBtnPlus"} << Keystrokes{} << qint64(8) << int(OpDiv) << "BitBtnPlus"
        << QStringList{"BitBtn2", "BitBtnEq"} << "4";
    QTest::newRow("% button") << QStringList{"RadioButtonDec", "BitBtn7", "BitBtnMod", "BitBtn0", "BitBtnEq"}
                              << Keystrokes{} << qint64(7) << int(OpMod) << "BitBtnEq"
                              << QStringList{"BitBtn3", "BitBtnEq"} << "1";
    QTest::newRow("zero divided by itself")
        << QStringList{"RadioButtonDec", "BitBtn0", "BitBtnDiv", "BitBtnEq"} << Keystrokes{} << qint64(0) << int(OpDiv)
        << "BitBtnEq" << QStringList{"BitBtnClear", "BitBtnEq"} << "0";
    QTest::newRow("Enter key") << divideByZero << Keystrokes{{Qt::Key_Return}} << qint64(8) << int(OpDiv) << "Panel3"
                               << QStringList{"BitBtn2", "BitBtnEq"} << "4";
}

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

    QCOMPARE(closer.Boxes().size(), 1);
    const MessageBoxCloser::Seen& box = closer.Boxes().front();
    // The test executable is named so that its title is the program's own.
    QCOMPARE(box.title, QStringLiteral("Ostracalc"));
    QCOMPARE(box.text, QStringLiteral("Division by zero."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.applicationModal);
    QCOMPARE(box.parent, static_cast<const QWidget*>(&f.Form()));

    // Nothing of the failed step happened: the division is still pending.
    QCOMPARE(f.State().PendingOp, pending);
    QCOMPARE(qint64(f.State().StoredValue), dividend);
    QCOMPARE(qint64(f.State().CurrentValue), qint64(0));
    QCOMPARE(f.Display(), QStringLiteral("0"));

    // The focus is where it was, and the window takes input again. (Offscreen,
    // no window manager gives the window back its activation.)
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QCOMPARE(f.WindowFocusName(), focus);
    f.Clicks(then);
    QCOMPARE(f.Display(), finally);
    QCOMPARE(closer.Boxes().size(), 1);
}

void FormBehaviourTest::errorBoxFromOperatorKeyLeavesFocus() {
    FormFixture f;
    QVERIFY(f.Active());
    MessageBoxCloser closer;
    f.Clicks({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"});
    f.Find("BitBtn5")->setFocus();
    f.Key(Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(closer.Boxes().size(), 1);
    // The operator's last step, the focus to the button panel, did not run;
    // nor was the new operator recorded.
    QCOMPARE(f.WindowFocusName(), QStringLiteral("BitBtn5"));
    QCOMPARE(f.State().PendingOp, OpDiv);
    QVERIFY(!f.State().NewEntry);
}

void FormBehaviourTest::keyThatClosedTheBoxWorksAgain_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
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
    int boxes = 0;
    QTimer boxKeys;
    QObject::connect(&boxKeys, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        if (++boxes > 1) return box->reject();  // only so that a failing run ends
        QTest::keyPress(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key), modifiers);
    });
    boxKeys.start(5);
    f.Clicks({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0", "BitBtnEq"});
    QCOMPARE(boxes, 1);
    QVERIFY(!QApplication::activeModalWidget());

    // Keys go to the window's focused control: no window manager gives the
    // window back its activation here.
    const auto type = [&](int k, Qt::KeyboardModifiers m) { QTest::keyClick(f.Form().focusWidget(), Qt::Key(k), m); };
    if (key == Qt::Key_Escape)
        type(key, modifiers);
    else
        f.Click("BitBtnClear");
    f.Clicks({"BitBtn5", "BitBtnPlus", "BitBtn1"});
    type(key == Qt::Key_Escape ? int(Qt::Key_Return) : key, modifiers);
    QCOMPARE(f.Display(), QStringLiteral("6"));
    QCOMPARE(boxes, 1);
}

void FormBehaviourTest::releasesGoToTheHookNotTheWidget_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("button panel") << "Panel3";
    QTest::newRow("display line") << "EditNumbers";
    QTest::newRow("push button") << "BitBtnEq";
    QTest::newRow("radio item") << "RadioButtonDWord";
}

void FormBehaviourTest::releasesGoToTheHookNotTheWidget() {
    QFETCH(QString, focus);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("RadioButtonDec");
    QWidget* control = f.Find(focus);
    control->setFocus();
    QCOMPARE(f.FocusName(), focus);
    ReleaseCounter counter;
    control->installEventFilter(&counter);

    // Keys act on release only.
    QTest::keyPress(control, Qt::Key_5);
    QCOMPARE(f.Display(), QStringLiteral("0"));
    QTest::keyRelease(control, Qt::Key_5);
    QCOMPARE(f.Display(), QStringLiteral("5"));
    QCOMPARE(counter.releases, 0);
    QCOMPARE(f.FocusName(), QStringLiteral("Panel3"));

    // A release with Alt held passes on to the widget, and runs nothing.
    control->setFocus();
    QTest::keyRelease(control, Qt::Key_6, Qt::AltModifier);
    QCOMPARE(counter.releases, 1);
    QCOMPARE(f.Display(), QStringLiteral("5"));
}

void FormBehaviourTest::keyReleases_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<Keystrokes>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("focus");
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    // The focus starts on the display line, which takes none of these keys.
    QTest::newRow("digits") << "RadioButtonDec" << Keystrokes{{Qt::Key_4}, {Qt::Key_2}} << "42"
                            << "Panel3";
    QTest::newRow("keypad digits") << "RadioButtonDec" << Keystrokes{{Qt::Key_7, pad}, {Qt::Key_0, pad}} << "70"
                                   << "Panel3";
    QTest::newRow("letters") << "RadioButtonHex" << Keystrokes{{Qt::Key_F}, {Qt::Key_E}} << "FE"
                             << "Panel3";
    QTest::newRow("Backspace") << "RadioButtonDec" << Keystrokes{{Qt::Key_4}, {Qt::Key_2}, {Qt::Key_Backspace}} << "4"
                               << "Panel3";
    QTest::newRow("Escape clears") << "RadioButtonDec" << Keystrokes{{Qt::Key_4}, {Qt::Key_Plus, pad}, {Qt::Key_Escape}}
                                   << "0"
                                   << "Panel3";
    QTest::newRow("keypad +") << "RadioButtonDec"
                              << Keystrokes{{Qt::Key_6}, {Qt::Key_Plus, pad}, {Qt::Key_3}, {Qt::Key_Return}} << "9"
                              << "Panel3";
    QTest::newRow("keypad -") << "RadioButtonDec"
                              << Keystrokes{{Qt::Key_6}, {Qt::Key_Minus, pad}, {Qt::Key_3}, {Qt::Key_Enter, pad}} << "3"
                              << "Panel3";
    QTest::newRow("keypad *") << "RadioButtonDec"
                              << Keystrokes{{Qt::Key_6}, {Qt::Key_Asterisk, pad}, {Qt::Key_3}, {Qt::Key_Return}} << "18"
                              << "Panel3";
    QTest::newRow("keypad /") << "RadioButtonDec"
                              << Keystrokes{{Qt::Key_6}, {Qt::Key_Slash, pad}, {Qt::Key_3}, {Qt::Key_Return}} << "2"
                              << "Panel3";
    QTest::newRow("operator key moves the focus") << "RadioButtonDec" << Keystrokes{{Qt::Key_Plus, pad}} << "0"
                                                  << "Panel3";
    QTest::newRow("Enter leaves the focus") << "RadioButtonHex" << Keystrokes{{Qt::Key_Return}} << "0"
                                            << "EditNumbers";
    QTest::newRow("a refused letter still moves the focus") << "RadioButtonDec" << Keystrokes{{Qt::Key_A}} << "0"
                                                            << "Panel3";
    QTest::newRow("key outside the table") << "RadioButtonDec" << Keystrokes{{Qt::Key_G}, {Qt::Key_Period, pad}} << "0"
                                           << "EditNumbers";
}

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

void FormBehaviourTest::overviewExample() {
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("RadioButtonHex");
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
    QCOMPARE(qint64(f.State().StoredValue), qint64(21));
    QCOMPARE(f.State().PendingOp, kNoOperator);
    QVERIFY(f.State().NewEntry);
}

void FormBehaviourTest::shortcuts_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("display");
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    // The value 5 has just been typed in Olp: "00005", NewEntry false.
    QTest::newRow("Alt+H") << "Panel3" << int(Qt::Key_H) << alt << 1 << "5";
    QTest::newRow("Alt+D") << "Panel3" << int(Qt::Key_D) << alt << 2 << "5";
    QTest::newRow("Alt+B") << "Panel3" << int(Qt::Key_B) << alt << 3 << "0000000000000101";
    QTest::newRow("Alt+H from the display line") << "EditNumbers" << int(Qt::Key_H) << alt << 1 << "5";
    QTest::newRow("Alt+D from a button") << "BitBtnEq" << int(Qt::Key_D) << alt << 2 << "5";
    QTest::newRow("Alt+B from a data-size item")
        << "RadioButtonQWord" << int(Qt::Key_B) << alt << 3 << "0000000000000101";
    QTest::newRow("Alt+H from a display-type item") << "RadioButtonOlp" << int(Qt::Key_H) << alt << 1 << "5";
    QTest::newRow("Alt+O while Olp is shown does nothing") << "Panel3" << int(Qt::Key_O) << alt << 0 << "00005";
    QTest::newRow("Alt+Shift+H does nothing")
        << "Panel3" << int(Qt::Key_H) << (alt | Qt::ShiftModifier) << 0 << "00005";
    QTest::newRow("Ctrl+Alt+H does nothing")
        << "Panel3" << int(Qt::Key_H) << (alt | Qt::ControlModifier) << 0 << "00005";
    QTest::newRow("Alt+X is no shortcut") << "Panel3" << int(Qt::Key_X) << alt << 0 << "00005";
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
    QVERIFY(!f.State().NewEntry);
    f.Find(focus)->setFocus();
    QTest::keyClick(f.Find(focus), Qt::Key(key), modifiers);
    QCOMPARE(f.Form().DataTypeIndex(), type);
    QCOMPARE(f.Display(), display);
    // A change of display type starts a new entry; no change touches nothing.
    QCOMPARE(f.State().NewEntry, type != 0);
    QCOMPARE(f.FocusName(), focus);
    // The item of the chosen display type is the checked one.
    const QStringList items = {"RadioButtonOlp", "RadioButtonHex", "RadioButtonDec", "RadioButtonBin"};
    QVERIFY(f.Find<QRadioButton>(items[type])->isChecked());
}

void FormBehaviourTest::shortcutGreysFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("afterEnter");
    // Hex, "1 +" entered, the focus on a digit button reached by Tab; then the
    // shortcut, then Enter (press and release).
    QTest::newRow("Alt+D greys the focused A: Enter presses nothing, then runs =")
        << "BitBtnA" << int(Qt::Key_D) << "Panel3"
        << "2";
    QTest::newRow("Alt+B greys the focused 5: Enter presses nothing, then runs =")
        << "BitBtn5" << int(Qt::Key_B) << "Panel3"
        << "0000000000000010";
    QTest::newRow("Alt+D leaves 5 enabled and focused: Enter presses it") << "BitBtn5" << int(Qt::Key_D) << "BitBtn5"
                                                                          << "6";
    QTest::newRow("Alt+B leaves 0 enabled and focused: Enter presses it") << "BitBtn0" << int(Qt::Key_B) << "BitBtn0"
                                                                          << "0000000000000001";
}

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
    QTest::newRow("D is a digit: refused in Dec, but it starts a new entry") << int(Qt::Key_D) << 2 << "0" << qint64(5);
    QTest::newRow("B is a digit: refused in Bin, but it starts a new entry")
        << int(Qt::Key_B) << 3 << "0000000000000000" << qint64(5);
    QTest::newRow("H is no key of the table") << int(Qt::Key_H) << 1 << "5" << qint64(0);
}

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

void FormBehaviourTest::enterPressesFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("focusAfterPress");
    QTest::addColumn<QString>("afterRelease");
    // Dec, "5" "+" entered; then Enter with the focus on a control.
    QTest::newRow("digit button: digit on press, = on release")
        << "BitBtn3" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "3"
        << "Panel3"
        << "8";
    QTest::newRow("keypad Enter") << "BitBtn3" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "3"
                                  << "Panel3"
                                  << "8";
    QTest::newRow("= button: two evaluations") << "BitBtnEq" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "10"
                                               << "BitBtnEq"
                                               << "10";
    QTest::newRow("Shift+Enter presses nothing")
        << "BitBtn3" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "5"
        << "BitBtn3"
        << "10";
    QTest::newRow("Ctrl+Enter presses nothing")
        << "BitBtn3" << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << "5"
        << "BitBtn3"
        << "10";
    QTest::newRow("radio item is no push button")
        << "RadioButtonHex" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "5"
        << "RadioButtonHex"
        << "10";
    QTest::newRow("button panel") << "Panel3" << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "5"
                                  << "Panel3"
                                  << "10";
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
    if (button == "BitBtnEq") f.Clicks({"BitBtn5"});
    f.Find(button)->setFocus();
    QTest::keyPress(f.Find(button), Qt::Key(key), modifiers);
    QCOMPARE(f.Display(), afterPress);
    QCOMPARE(f.FocusName(), focusAfterPress);
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(f.Display(), afterRelease);
    QCOMPARE(f.Form().DataTypeIndex(), 2);
}

void FormBehaviourTest::altSpacePressesNoButton_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("altUpFirst");
    // Dec, "1 +" entered.
    QTest::newRow("digit button") << "BitBtn5" << false;
    QTest::newRow("digit button, Alt let go before Space") << "BitBtn5" << true;
    QTest::newRow("= button") << "BitBtnEq" << false;
    QTest::newRow("Clear") << "BitBtnClear" << false;
    QTest::newRow("radio item not chosen") << "RadioButtonBin" << false;
}

// With Alt, Space belongs to the system (the window menu): the focused button
// neither goes down on the press nor clicks on the release.
void FormBehaviourTest::altSpacePressesNoButton() {
    QFETCH(QString, focus);
    QFETCH(bool, altUpFirst);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonDec", "BitBtn1", "BitBtnPlus"});
    auto* control = f.Find<QAbstractButton>(focus);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyPress(control, Qt::Key_Space, Qt::AltModifier);
    QVERIFY(!control->isDown());
    QTest::keyRelease(control, Qt::Key_Space, altUpFirst ? Qt::NoModifier : Qt::AltModifier);
    QVERIFY(!control->isDown());
    QCOMPARE(f.Display(), QStringLiteral("1"));
    QCOMPARE(f.State().PendingOp, OpPlus);
    QCOMPARE(f.Form().DataTypeIndex(), 2);
    QCOMPARE(f.FocusName(), focus);
}

void FormBehaviourTest::arrowKeys_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("typeAfter");
    QTest::addColumn<QString>("afterEnter");
    // "1 +" entered first; then the arrow, then Enter (press and release), which
    // presses the button moved to, if any, then runs "=".
    QTest::newRow("Right: next button") << "RadioButtonHex"
                                        << "BitBtn1" << int(Qt::Key_Right) << "BitBtn2" << 1 << "3";
    QTest::newRow("Down: next in tab order") << "RadioButtonHex"
                                             << "BitBtn3" << int(Qt::Key_Down) << "BitBtn4" << 1 << "5";
    QTest::newRow("Left: previous") << "RadioButtonHex"
                                    << "BitBtn0" << int(Qt::Key_Left) << "BitBtn9" << 1 << "A";
    // "%" pressed evaluates 1 + 1 first; "=" then gives 2 % 2.
    QTest::newRow("Up: round to the last of the panel") << "RadioButtonHex"
                                                        << "BitBtn1" << int(Qt::Key_Up) << "BitBtnMod" << 1 << "0";
    QTest::newRow("Right: round to the first of the panel")
        << "RadioButtonHex"
        << "BitBtnMod" << int(Qt::Key_Right) << "BitBtn1" << 1 << "2";
    QTest::newRow("greyed buttons are passed over")
        << "RadioButtonBin"
        << "BitBtn1" << int(Qt::Key_Right) << "BitBtn0" << 3 << "0000000000000001";
    // "ROR" pressed evaluates 1 + 1 first; "=" then rotates 2 right by 2 in a Word.
    QTest::newRow("greyed letters are passed over") << "RadioButtonDec"
                                                    << "BitBtn0" << int(Qt::Key_Right) << "BitBtnROR" << 2 << "32768";
    QTest::newRow("Panel2: round to its first button")
        << "RadioButtonHex"
        << "BitBtnBackspace" << int(Qt::Key_Right) << "BitBtnClear" << 1 << "0";
    // The button panel's siblings are the other panels, and no panel is a button.
    QTest::newRow("button panel: Right to the next panel") << "RadioButtonHex"
                                                           << "Panel3" << int(Qt::Key_Right) << "Panel4" << 1 << "2";
    QTest::newRow("button panel: Down to the next panel") << "RadioButtonHex"
                                                          << "Panel3" << int(Qt::Key_Down) << "Panel4" << 1 << "2";
    QTest::newRow("button panel: Left to the previous panel") << "RadioButtonHex"
                                                              << "Panel3" << int(Qt::Key_Left) << "Panel2" << 1 << "2";
    QTest::newRow("button panel: Up to the previous panel") << "RadioButtonHex"
                                                            << "Panel3" << int(Qt::Key_Up) << "Panel2" << 1 << "2";
    QTest::newRow("last panel: Right round to the first") << "RadioButtonHex"
                                                          << "Panel4" << int(Qt::Key_Right) << "Panel1" << 1 << "2";
    QTest::newRow("first panel: Left round to the last") << "RadioButtonHex"
                                                         << "Panel1" << int(Qt::Key_Left) << "Panel4" << 1 << "2";
    QTest::newRow("radio item: Right chooses the next")
        << "RadioButtonHex"
        << "RadioButtonHex" << int(Qt::Key_Right) << "RadioButtonDec" << 2 << "2";
    QTest::newRow("radio item: Left chooses the previous")
        << "RadioButtonHex"
        << "RadioButtonHex" << int(Qt::Key_Left) << "RadioButtonOlp" << 0 << "00002";
    QTest::newRow("radio item: Up goes round")
        << "RadioButtonOlp"
        << "RadioButtonOlp" << int(Qt::Key_Up) << "RadioButtonBin" << 3 << "0000000000000010";
    QTest::newRow("data size item stays in its group")
        << "RadioButtonHex"
        << "RadioButtonByte" << int(Qt::Key_Right) << "RadioButtonQWord" << 1 << "2";
    // The display line is alone on its panel, and the arrows it does not use
    // itself are not the panel's to use: nothing moves.
    for (const auto& [name, arrow] : {std::pair{"Down", Qt::Key_Down}, std::pair{"Up", Qt::Key_Up},
                                      std::pair{"Right", Qt::Key_Right}, std::pair{"Left", Qt::Key_Left}}) {
        QTest::addRow("display line: %s moves nothing", name)
            << "RadioButtonHex"
            << "EditNumbers" << int(arrow) << "EditNumbers" << 1 << "2";
    }
    // Only Alt keeps the window from handling the arrows, and the controls take none themselves.
    QTest::newRow("Shift+Right on a radio item chooses the next")
        << "RadioButtonHex"
        << "RadioButtonHex" << (Qt::SHIFT | Qt::Key_Right).toCombined() << "RadioButtonDec" << 2 << "2";
    QTest::newRow("Alt+Right on a button moves nothing")
        << "RadioButtonHex"
        << "BitBtn1" << (Qt::ALT | Qt::Key_Right).toCombined() << "BitBtn1" << 1 << "2";
    QTest::newRow("Alt+Down on Panel2 moves nothing")
        << "RadioButtonHex"
        << "BitBtnClear" << (Qt::ALT | Qt::Key_Down).toCombined() << "BitBtnClear" << 1 << "0";
    QTest::newRow("Alt+Right on the button panel moves nothing")
        << "RadioButtonHex"
        << "Panel3" << (Qt::ALT | Qt::Key_Right).toCombined() << "Panel3" << 1 << "2";
    QTest::newRow("Alt+Right on a radio item chooses nothing")
        << "RadioButtonHex"
        << "RadioButtonHex" << (Qt::ALT | Qt::Key_Right).toCombined() << "RadioButtonHex" << 1 << "2";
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
    const QString shown = f.Display();
    f.Find(from)->setFocus();
    const auto keys = QKeyCombination::fromCombined(key);  // the key with any modifiers held
    f.Key(keys.key(), keys.keyboardModifiers());
    QCOMPARE(f.FocusName(), to);
    QCOMPARE(f.Form().DataTypeIndex(), typeAfter);
    auto* item = f.Find<QRadioButton>(to);
    if (item) QVERIFY(item->isChecked());
    // Moving among buttons presses none of them.
    if (!item) QCOMPARE(f.Display(), shown);
    f.Key(Qt::Key_Return);
    QCOMPARE(f.Display(), afterEnter);
}

// The display line's own menu (a right click) takes the keyboard while it is
// open: what is typed there, or pressed there and released after it closed,
// runs nothing; the same key pressed again afterwards works.
void FormBehaviourTest::keysWhileTheDisplayMenuIsOpen_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("displayAfter");  // after the key, pressed and released again
    QTest::newRow("5") << int(Qt::Key_5) << "75";
    QTest::newRow("Escape, which closes the menu") << int(Qt::Key_Escape) << "0";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "7";
}

void FormBehaviourTest::keysWhileTheDisplayMenuIsOpen() {
    QFETCH(int, key);
    QFETCH(QString, displayAfter);
    FormFixture f;
    QVERIFY(f.Active());
    f.Clicks({"RadioButtonDec", "BitBtn7"});
    auto* line = f.Find<QLineEdit>("EditNumbers");
    const QPoint inside = line->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, line->mapToGlobal(inside));
    QCoreApplication::sendEvent(line, &rightClick);
    QWidget* menu = QApplication::activePopupWidget();
    QVERIFY(menu);
    QTRY_VERIFY(menu->isVisible());

    // Typed in the menu.
    QTest::keyClick(menu, Qt::Key_5);
    QCOMPARE(f.Display(), QStringLiteral("7"));
    // Pressed in the menu, released once it has closed.
    QTest::keyPress(menu, Qt::Key(key));
    if (QApplication::activePopupWidget()) menu->close();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QTest::keyRelease(&f.Form(), Qt::Key(key));
    QCOMPARE(f.Display(), QStringLiteral("7"));
    // The key is the calculator's again.
    QTest::keyClick(&f.Form(), Qt::Key(key));
    QCOMPARE(f.Display(), displayAfter);
}

QTEST_MAIN(FormBehaviourTest)
#include "tst_form_behaviour.moc"
