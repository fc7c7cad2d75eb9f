// What a screen reader gets from the window through Qt's accessibility
// interfaces: a spoken name and a role for every control, the display line's
// text as it changes, which radio item of each group is selected, and what
// the window says of its own after each action: the display line's new text
// and a new selection, away from the focus.
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QAccessible>
#include <QKeySequence>
#include <QSet>

#include "form_fixture.h"

using namespace ostracalc;
using ostracalc::test::FormFixture;
using ostracalc::test::MessageBoxCloser;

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

// What the window asks a screen reader to say, as Qt hands it to the
// platform: from Qt 6.8 announcements; before, notifications shown. Qt passes
// its events to an update handler only while accessibility is active, which
// offscreen it never is until the test says so.
class SpeechRecorder {
public:
    struct Said {
        QString text;
        QString source;  // the control the announcement is from, by name
        bool polite = false;
        QAccessible::Id note = 0;  // the notification that showed it
    };

    SpeechRecorder() {
        recorder_ = this;
        previous_ = QAccessible::installUpdateHandler(&Record);
        Platform()->setActive(true);
    }
    ~SpeechRecorder() {
        Platform()->setActive(false);
        QAccessible::installUpdateHandler(previous_);
        recorder_ = nullptr;
    }
    SpeechRecorder(const SpeechRecorder&) = delete;
    SpeechRecorder& operator=(const SpeechRecorder&) = delete;

    const QList<Said>& Announced() const { return announced_; }
    const QList<Said>& NotesShown() const { return notesShown_; }
    static QStringList Texts(const QList<Said>& said) {
        QStringList texts;
        for (const Said& s : said) texts << s.text;
        return texts;
    }

private:
    static QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
    static void Record(QAccessibleEvent* event) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (const auto* announcement = dynamic_cast<const QAccessibleAnnouncementEvent*>(event)) {
            const QObject* source = announcement->object();
            recorder_->announced_.append({announcement->message(), source ? source->objectName() : QString(),
                                          announcement->politeness() == QAccessible::AnnouncementPoliteness::Polite,
                                          0});
            return;
        }
#endif
        QAccessibleInterface* iface = event->accessibleInterface();
        if (event->type() == QAccessible::ObjectShow && iface && iface->role() == QAccessible::Notification)
            recorder_->notesShown_.append({iface->text(QAccessible::Name), {}, false, QAccessible::uniqueId(iface)});
    }

    static inline SpeechRecorder* recorder_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    QList<Said> announced_;
    QList<Said> notesShown_;
};

// One user step of a script: a control's name is a click on it, "[Alt+H]" a
// key typed on the control that has the focus, "@EditNumbers" the focus put
// on a control as Tab puts it.
void Run(FormFixture& f, const QStringList& steps) {
    for (const QString& step : steps) {
        if (step.startsWith(u'[')) {
            const QKeyCombination key = QKeySequence::fromString(step.mid(1, step.size() - 2))[0];
            QVERIFY2(key.key() != Qt::Key_unknown, qPrintable(step));
            f.Key(key.key(), key.keyboardModifiers());
        } else if (step.startsWith(u'@')) {
            QWidget* control = f.Find(step.mid(1));
            QVERIFY2(control, qPrintable(step));
            control->setFocus(Qt::TabFocusReason);
        } else {
            f.Click(step);
        }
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
    void panelsAreGroupings();
    void spoken_data();
    void announcements_data() { spoken_data(); }
    void announcements();
    void notificationsShown_data() { spoken_data(); }
    void notificationsShown();
    void announcementSources();
    void notificationsKeepTheirText();
    void nothingSaidBeforeTheWindowIsActive();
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
        {"Panel3", "Panel3", "Keypad", QAccessible::Grouping},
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
        if (role == QAccessible::Grouping && name.isEmpty() && what.startsWith(QStringLiteral("Panel"))) continue;
        QVERIFY2(!name.trimmed().isEmpty(), qPrintable(what));
        QVERIFY2(!names.contains(name), qPrintable(what + ": " + name + " is said twice"));
        names.insert(name);
        ++perRole[role];
    }
    // The walk reaches every control of the window and nothing unexpected.
    QMap<QAccessible::Role, int> expected;
    expected[QAccessible::PushButton] = 29;
    expected[QAccessible::RadioButton] = 8;
    expected[QAccessible::Grouping] = 3;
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

// The panels group controls; none is reported as a window of its own, which a
// screen reader would announce as one ("Keypad frame") and ignore the focus in.
void AccessibilityTest::panelsAreGroupings() {
    FormFixture f;
    struct Row {
        const char* panel;
        const char* name;
    };
    const Row rows[] = {{"Panel1", ""}, {"Panel2", ""}, {"Panel3", "Keypad"}, {"Panel4", ""}};
    for (const Row& row : rows) {
        QAccessibleInterface* iface = Accessible(f, row.panel);
        QVERIFY2(iface, row.panel);
        QCOMPARE(iface->role(), QAccessible::Grouping);
        QCOMPARE(iface->text(QAccessible::Name), QString(row.name));
    }
    QList<QAccessibleInterface*> found;
    Walk(QAccessible::queryAccessibleInterface(&f.Form()), found);
    for (QAccessibleInterface* iface : found) {
        const QString what = iface->object() ? iface->object()->objectName() : QStringLiteral("?");
        QVERIFY2(iface->role() != QAccessible::Window && iface->role() != QAccessible::Border, qPrintable(what));
    }
}

// Scripts from the start (Olp, Word, "0", the focus on the button panel), what
// the window says after them, in order, and the display line at the end: the
// line's text once per action that wrote it, and a selection a shortcut or
// the calculator made.
// What the screen reader says itself is left out: the item that has the
// focus, and, before Qt 6.8, the display line's change after "=" where the
// focus is on it.
void AccessibilityTest::spoken_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("spoken");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("errorBoxes");

    struct Row {
        const char* name;
        QStringList steps;
        QStringList spoken;
        const char* display;
        int errorBoxes = 0;
    };
    // Orca 43, on Debian 12 with Qt 6.4, reads out the focused display line's
    // change after Return itself; Orca 48, with Qt 6.8, does not.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QStringList equalsOnLine = {"00001", "00002", "00003"};
#else
    const QStringList equalsOnLine = {"00001", "00002"};
#endif
    const Row rows[] = {
        {"a digit clicked", {"BitBtn1"}, {"00001"}, "00001"},
        {"a result typed", {"[1]", "[2]", "[Num++]", "[3]", "[Return]"}, {"00001", "00012", "00003", "00015"}, "00015"},
        {"an operator shows the pending result",
         {"[1]", "[Num++]", "[2]", "[Num+*]"},
         {"00001", "00002", "00003"},
         "00003"},
        {"Backspace", {"[1]", "[2]", "[Backspace]"}, {"00001", "00012", "00001"}, "00001"},
        {"Clear", {"[7]", "[Esc]"}, {"00007", "0"}, "0"},
        {"a key outside the table says nothing", {"[1]", "[G]"}, {"00001"}, "00001"},
        {"a display type by shortcut", {"[1]", "[5]", "[Alt+H]"}, {"00001", "00015", "Hex", "15"}, "15"},
        {"the same shortcut again changes nothing", {"[Alt+H]", "[Alt+H]"}, {"Hex", "0"}, "0"},
        {"a display type clicked, its item focused", {"RadioButtonHex"}, {"0"}, "0"},
        {"a data size clicked",
         {"[Alt+H]", "[F]", "[F]", "[F]", "RadioButtonByte"},
         {"Hex", "0", "F", "FF", "FFF", "FF"},
         "FF"},
        {"Olp takes a data size back", {"RadioButtonDWord"}, {"Word", "00000"}, "00000"},
        {"= on the display line", {"[1]", "[Num++]", "[2]", "@EditNumbers", "[Return]"}, equalsOnLine, "00003"},
        {"a shortcut on the display line", {"@EditNumbers", "[Alt+H]"}, {"Hex", "0"}, "0"},
        {"a digit on the display line", {"@EditNumbers", "[7]"}, {"00007"}, "00007"},
        {"a digit Bin refuses: the line again",
         {"[Alt+B]", "[1]", "[7]"},
         {"Bin", "0000000000000000", "0000000000000001", "0000000000000001"},
         "0000000000000001"},
        {"division by zero", {"[Alt+D]", "[8]", "[Num+/]", "[0]", "[Return]"}, {"Dec", "0", "8", "0"}, "0", 1},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.steps << row.spoken << QString(row.display) << row.errorBoxes;
}

void AccessibilityTest::announcements() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt before 6.8 has no announcements; the window shows notifications instead (notificationsShown)");
#endif
    QFETCH(QStringList, steps);
    QFETCH(QStringList, spoken);
    QFETCH(QString, display);
    QFETCH(int, errorBoxes);
    FormFixture f;
    QVERIFY(f.Active());
    MessageBoxCloser closer;
    SpeechRecorder recorder;
    Run(f, steps);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(f.Display(), display);
    QCOMPARE(closer.Boxes().size(), errorBoxes);
    QCOMPARE(SpeechRecorder::Texts(recorder.Announced()), spoken);
    for (const SpeechRecorder::Said& said : recorder.Announced()) QVERIFY2(said.polite, qPrintable(said.text));
    QVERIFY(recorder.NotesShown().isEmpty());
}

void AccessibilityTest::notificationsShown() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("From Qt 6.8 the window announces (announcements)");
#endif
    QFETCH(QStringList, steps);
    QFETCH(QStringList, spoken);
    QFETCH(QString, display);
    QFETCH(int, errorBoxes);
    FormFixture f;
    QVERIFY(f.Active());
    MessageBoxCloser closer;
    SpeechRecorder recorder;
    Run(f, steps);
    if (QTest::currentTestFailed()) return;
    QCOMPARE(f.Display(), display);
    QCOMPARE(closer.Boxes().size(), errorBoxes);
    QCOMPARE(SpeechRecorder::Texts(recorder.NotesShown()), spoken);
    QVERIFY(recorder.Announced().isEmpty());
}

// An announcement comes from the control it concerns: the display line, the
// item selected.
void AccessibilityTest::announcementSources() {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt before 6.8 has no announcements");
#endif
    FormFixture f;
    QVERIFY(f.Active());
    SpeechRecorder recorder;
    Run(f, {"[1]", "[Alt+D]"});
    f.Click("RadioButtonDWord");
    QStringList sources;
    for (const SpeechRecorder::Said& said : recorder.Announced()) sources << said.text + u'@' + said.source;
    QCOMPARE(sources, (QStringList{"00001@EditNumbers", "Dec@RadioButtonDec", "1@EditNumbers", "1@EditNumbers"}));
}

// A screen reader reads a notification's name when it gets to the event,
// which can be after later ones: each notification keeps its text while the
// next several show. They hang from the window, outside its tree of controls.
void AccessibilityTest::notificationsKeepTheirText() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("From Qt 6.8 the window announces instead");
#endif
    FormFixture f;
    QVERIFY(f.Active());
    f.Form().FocusButtonPanel();
    f.Key(Qt::Key_D, Qt::AltModifier);
    SpeechRecorder recorder;
    for (const int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7, Qt::Key_8})
        f.Key(key);
    const QList<SpeechRecorder::Said>& shown = recorder.NotesShown();
    QCOMPARE(SpeechRecorder::Texts(shown),
             (QStringList{"1", "12", "123", "1234", "12345", "123456", "1234567", "12345678"}));
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.Form());
    QSet<QAccessible::Id> notes;
    for (const SpeechRecorder::Said& said : shown) {
        QAccessibleInterface* note = QAccessible::accessibleInterface(said.note);
        QVERIFY(note && note->isValid());
        QCOMPARE(note->text(QAccessible::Name), said.text);
        QCOMPARE(note->role(), QAccessible::Notification);
        QCOMPARE(note->parent(), window);
        QCOMPARE(window->indexOfChild(note), -1);
        notes.insert(said.note);
    }
    QCOMPARE(notes.size(), shown.size());
}

// The form's start writes the display line before the window is shown: that is said to nobody.
void AccessibilityTest::nothingSaidBeforeTheWindowIsActive() {
    SpeechRecorder recorder;
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("BitBtn1");
    QStringList said = SpeechRecorder::Texts(recorder.Announced()) + SpeechRecorder::Texts(recorder.NotesShown());
    QCOMPARE(said, QStringList{"00001"});
}

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
