#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "fresh_presses.h"
#include "input_codes.h"
#include "key_release_hook.h"

using namespace ostracalc;

namespace {

// A receiver that notes which key events got past the application's filters.
class KeyTarget : public QObject {
public:
    QList<QEvent::Type> received;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) received << e->type();
        return QObject::event(e);
    }
};

// Sends a key event through the application, as the platform's events go.
bool Deliver(QObject* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false,
             quint32 scanCode = 0) {
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
    return QCoreApplication::sendEvent(to, &event);
}

}  // namespace

class TestKeyReleaseHook : public QObject {
    Q_OBJECT

private slots:
    void hookRoutesReleasesOnly_data();
    void hookRoutesReleasesOnly();
    void hookLeavesBoxAndMenuTheirKeys_data();
    void hookLeavesBoxAndMenuTheirKeys();
    void hookAsksTheKeyboardOnlyWithAKeyDown();
    void enterClosesErrorBoxForGood();
    void hookStopsWhenDestroyed();
    void freshPressesAnswerForTheirOwnMessage_data();
    void freshPressesAnswerForTheirOwnMessage();
};

void TestKeyReleaseHook::hookRoutesReleasesOnly_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("autoRepeat");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<QList<int>>("handled");

    const int press = QEvent::KeyPress;
    const int release = QEvent::KeyRelease;
    const Qt::KeyboardModifiers none;

    struct Row {
        const char* name;
        int type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        bool consumed;
        QList<int> handled;
    };
    const Row rows[] = {
        {"press of 5", press, Qt::Key_5, none, false, false, {}},
        {"press of Enter", press, Qt::Key_Return, none, false, false, {}},
        {"press of Alt+H", press, Qt::Key_H, Qt::AltModifier, false, false, {}},
        {"release of 5", release, Qt::Key_5, none, false, true, {'5'}},
        {"release of keypad *", release, Qt::Key_Asterisk, Qt::KeypadModifier, false, true, {VkMultiply}},
        {"release of Ctrl+C", release, Qt::Key_C, Qt::ControlModifier, false, true, {'C'}},
        {"release of unmapped G", release, Qt::Key_G, none, false, true, {'G'}},
        {"release of unmapped F1", release, Qt::Key_F1, none, false, true, {0}},
        {"release of Alt+D", release, Qt::Key_D, Qt::AltModifier, false, false, {}},
        {"release of Alt+Shift+5", release, Qt::Key_Percent, Qt::AltModifier | Qt::ShiftModifier, false, false, {}},
        {"auto-repeat release of 5", release, Qt::Key_5, none, true, true, {}},
    };
    for (const Row& row : rows) {
        QTest::newRow(row.name) << row.type << row.key << row.modifiers << row.autoRepeat << row.consumed
                                << row.handled;
    }
}

void TestKeyReleaseHook::hookRoutesReleasesOnly() {
    QFETCH(int, type);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, autoRepeat);
    QFETCH(bool, consumed);
    QFETCH(QList<int>, handled);

    QList<int> calls;
    ostracalc::KeyReleaseHook hook([&](int vk) { calls << vk; });
    KeyTarget target;
    Deliver(&target, QEvent::Type(type), key, modifiers, autoRepeat);
    QCOMPARE(target.received.isEmpty(), consumed);
    QCOMPARE(calls, handled);
}

// Script steps: open/close a modal window; press/release Enter; "repeat" a
// press of the held key as the X server does with detectable auto-repeat, or
// "qtrepeat" one that Qt marks as a repeat; "up": the key comes up, and its
// release is not (or not yet) delivered; "focus": a window of the program gets
// the keyboard; "inactive": Qt reports the application inactive, as it does
// when a window not its own (another program's, or the system's message box)
// takes the keyboard. When the keyboard is "known", the system reports Enter
// down from its press to its coming up. Each release adds a letter: P passed
// to the box, C consumed and ignored, R consumed and routed.
void TestKeyReleaseHook::hookLeavesBoxAndMenuTheirKeys_data() {
    QTest::addColumn<bool>("menu");
    QTest::addColumn<bool>("keyboardKnown");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("releases");

    struct Row {
        const char* name;
        bool keyboardKnown;
        const char* script;
        const char* releases;
    };
    // "open" and "close" show and hide the modal box, or the popup menu.
    static const Row rows[] = {
        {"no box", true, "press release", "R"},
        {"pressed and released in the box", true, "open press release close", "P"},
        {"pressed in the box, which closes on it", true, "open press close release", "C"},
        {"the key works again after that", true, "open press close release press release", "CR"},
        {"held after the box closed, repeating", true, "open press close repeat repeat release", "C"},
        {"held until a window has the keyboard again", true, "open press close focus repeat repeat release", "C"},
        {"pressed before the box, released in it", true, "press open release close", "P"},
        {"pressed before the box, released after it", true, "press open close release", "R"},
        // Repeats are no presses made in the box: only a fresh press makes a key its own.
        {"held since before the box, repeating in it", true, "press open repeat repeat close release", "R"},
        {"box key finished in the box, then pressed again", true, "open press release close press release", "PR"},
        {"released as the box closed, the release never delivered", true, "open press up close press release", "R"},
        {"released as the box closed, the release delivered late", true, "open press up close release", "C"},
        {"... and then pressed again", true, "open press up close release press release", "CR"},
        {"released while no window had the keyboard, never delivered", true, "open press close up focus press release",
         "R"},
        // Where the system does not say which keys are down, Qt marks repeats.
        {"keyboard unknown: release never delivered", false, "open press close press release", "R"},
        {"keyboard unknown: release delivered late", false, "open press close release", "C"},
        {"keyboard unknown: held, repeating", false, "open press close focus qtrepeat qtrepeat release", "C"},
        {"keyboard unknown: held since before the box, repeating in it", false, "press open qtrepeat close release",
         "R"},
    };
    // The system's message box runs its own event loop: the hook is told it
    // is about to open ("boxopens"), sees none of the keys pressed while it is
    // open ("unseen"), and is told, once it has closed, which keys are down
    // ("boxloop"). Qt reports the application inactive while it is up.
    static const Row systemBoxRows[] = {
        {"system box: closed on a press, released after it", true, "boxopens inactive unseen boxloop release", "C"},
        {"system box: ... and then pressed again", true, "boxopens inactive unseen boxloop release press release",
         "CR"},
        {"system box: a key held since before it", true, "press boxopens inactive boxloop release", "R"},
        // Held on, the key repeats into the window, which gets the keyboard
        // back; the window's toolkit never saw it go down, so the first
        // repeat comes unmarked.
        {"system box: the key held on repeats into the window", true,
         "boxopens inactive unseen boxloop focus press press release", "C"},
        {"system box: no key down when it closed", true, "boxopens inactive boxloop press release", "R"},
    };
    for (const Row& row : systemBoxRows) {
        QTest::newRow(row.name) << false << row.keyboardKnown << QString::fromLatin1(row.script)
                                << QString::fromLatin1(row.releases);
    }
    for (const bool menu : {false, true}) {
        for (const Row& row : rows) {
            QString name = QString::fromLatin1(row.name);
            if (menu) name = "menu: " + name.replace("box", "menu");
            QTest::newRow(qPrintable(name))
                << menu << row.keyboardKnown << QString::fromLatin1(row.script) << QString::fromLatin1(row.releases);
        }
    }
}

void TestKeyReleaseHook::hookLeavesBoxAndMenuTheirKeys() {
    QFETCH(bool, menu);
    QFETCH(bool, keyboardKnown);
    QFETCH(QString, script);
    QFETCH(QString, releases);

    constexpr quint32 enterKeycode = 36;
    bool held = false;
    int calls = 0;
    ostracalc::KeyReleaseHook hook(
        [&](int vk) {
            QCOMPARE(vk, int(VkReturn));
            ++calls;
        },
        nullptr,
        [&]() -> std::optional<ostracalc::platform::KeysDown> {
            if (!keyboardKnown) return std::nullopt;
            ostracalc::platform::KeysDown keys;
            keys[enterKeycode] = held;
            return keys;
        });
    KeyTarget target;
    QWindow window;
    QWindow box;
    if (menu)
        box.setFlags(Qt::Popup);
    else
        box.setModality(Qt::ApplicationModal);
    QString seen;
    for (const QString& step : script.split(' ')) {
        if (step == "open") {
            box.show();
            QCOMPARE(QGuiApplication::modalWindow(), menu ? nullptr : &box);
        } else if (step == "close") {
            box.hide();
            QVERIFY(!QGuiApplication::modalWindow());
        } else if (step == "press" || step == "repeat" || step == "qtrepeat") {
            held = true;
            Deliver(&target, QEvent::KeyPress, Qt::Key_Return, {}, step == "qtrepeat", enterKeycode);
        } else if (step == "unseen") {
            held = true;
        } else if (step == "boxopens") {
            hook.BoxOpens();
        } else if (step == "inactive") {
            QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
            QCoreApplication::sendEvent(qApp, &inactive);
        } else if (step == "boxloop") {
            hook.SystemBoxClosed();
        } else if (step == "up") {
            held = false;
        } else if (step == "focus") {
            QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(&window, &focusIn);
        } else if (step == "release") {
            held = false;
            const int before = calls;
            const qsizetype got = target.received.size();
            Deliver(&target, QEvent::KeyRelease, Qt::Key_Return, {}, false, enterKeycode);
            const bool passed = target.received.size() > got && target.received.last() == QEvent::KeyRelease;
            seen += passed ? 'P' : calls > before ? 'R' : 'C';
        } else {
            QFAIL(qPrintable("no step " + step));
        }
    }
    QCOMPARE(seen, releases);
}

// Asking the system is a round trip to the X server: none at start (the
// window's first focus) nor around a box when no key is held.
void TestKeyReleaseHook::hookAsksTheKeyboardOnlyWithAKeyDown() {
    int asked = 0;
    ostracalc::KeyReleaseHook hook([](int) {}, nullptr,
                                   [&]() -> std::optional<ostracalc::platform::KeysDown> {
                                       ++asked;
                                       return ostracalc::platform::KeysDown{};
                                   });
    KeyTarget target;
    QWindow window;
    QWindow box;
    box.setModality(Qt::ApplicationModal);
    QFocusEvent focusIn(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(&window, &focusIn);
    Deliver(&target, QEvent::KeyPress, Qt::Key_5, {}, false, 14);
    Deliver(&target, QEvent::KeyRelease, Qt::Key_5, {}, false, 14);
    box.show();
    box.hide();
    QCoreApplication::sendEvent(&window, &focusIn);
    QCOMPARE(asked, 0);

    Deliver(&target, QEvent::KeyPress, Qt::Key_5, {}, false, 14);
    QCoreApplication::sendEvent(&window, &focusIn);
    QCOMPARE(asked, 1);
    // Reported up, the key is forgotten: no more questions.
    QCoreApplication::sendEvent(&window, &focusIn);
    QCOMPARE(asked, 1);
}

// The fault this hook mends: Enter closes the error box on its press; its
// release must not run "=" again, which would reopen the box for ever.
void TestKeyReleaseHook::enterClosesErrorBoxForGood() {
    KeyTarget target;
    int boxes = 0;
    ostracalc::KeyReleaseHook hook([&](int vk) {
        if (vk != VkReturn) return;
        ++boxes;
        QMessageBox box(QMessageBox::Critical, "Ostracalc", "Division by zero.", QMessageBox::Ok);
        QTimer::singleShot(0, &box, [&box, again = boxes > 1] {
            if (again)
                box.reject();  // only so that a failing run ends
            else
                Deliver(&box, QEvent::KeyPress, Qt::Key_Return);
        });
        box.exec();
    });

    Deliver(&target, QEvent::KeyPress, Qt::Key_Return);
    Deliver(&target, QEvent::KeyRelease, Qt::Key_Return);  // "=": the box opens, Enter's press closes it
    QCOMPARE(boxes, 1);
    QVERIFY(!QGuiApplication::modalWindow());
    Deliver(&target, QEvent::KeyRelease, Qt::Key_Return);  // that Enter's release
    QCOMPARE(boxes, 1);
    QVERIFY(!target.received.contains(QEvent::KeyRelease));

    Deliver(&target, QEvent::KeyPress, Qt::Key_Return);
    Deliver(&target, QEvent::KeyRelease, Qt::Key_Return);
    QCOMPARE(boxes, 2);
}

void TestKeyReleaseHook::hookStopsWhenDestroyed() {
    KeyTarget target;
    int calls = 0;
    {
        ostracalc::KeyReleaseHook hook([&](int) { ++calls; });
        Deliver(&target, QEvent::KeyRelease, Qt::Key_5);
    }
    Deliver(&target, QEvent::KeyRelease, Qt::Key_5);
    QCOMPARE(calls, 1);
    QCOMPARE(target.received, QList<QEvent::Type>{QEvent::KeyRelease});
}

// Qt takes key messages from the queue and delivers their events later, once
// it has taken all that wait: each press must get what its own message said.
// Steps: "S+" a fresh press of key S taken from the queue, "S=" a repeat, "S-"
// a release; "pS" the press event of S delivered to a window (its answer, 1
// fresh or 0, is noted), "rS" a release event.
void TestKeyReleaseHook::freshPressesAnswerForTheirOwnMessage_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answers");

    struct Row {
        const char* name;
        const char* script;
        const char* answers;
    };
    static const Row rows[] = {
        {"one press at a time", "A+ pA A- rA A+ pA", "11"},
        {"held: a press, then repeats", "A+ pA A= pA A= pA", "100"},
        {"a press and its first repeat taken before either is delivered", "A+ A= pA pA", "10"},
        {"a repeat, the release and a fresh press taken before the repeat is delivered", "A= A- A+ pA rA pA", "01"},
        {"the release of a press that went to the box, dropped by Qt", "A- A+ pA", "1"},
        {"a press with no event (a shortcut took it), its release delivered, then a repeat", "A+ A- rA A= pA", "0"},
        {"another key's messages in between", "A+ B+ A= B- pA pB pA rB", "110"},
        {"no message taken (an event made by a program)", "pA", "0"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.script) << QString(row.answers);
}

void TestKeyReleaseHook::freshPressesAnswerForTheirOwnMessage() {
    QFETCH(QString, script);
    QFETCH(QString, answers);

    using Message = ostracalc::platform::FreshPresses::Message;
    ostracalc::platform::FreshPresses presses;
    QString seen;
    for (const QString& step : script.split(' ')) {
        QCOMPARE(step.size(), 2);
        const bool taken = step[1] == '+' || step[1] == '=' || step[1] == '-';
        const quint32 scanCode = (taken ? step[0] : step[1]).unicode();
        if (step[1] == '+')
            presses.Took(scanCode, Message::FreshPress);
        else if (step[1] == '=')
            presses.Took(scanCode, Message::Repeat);
        else if (step[1] == '-')
            presses.Took(scanCode, Message::Release);
        else if (step[0] == 'p')
            seen += presses.PressWasFresh(scanCode) ? '1' : '0';
        else if (step[0] == 'r')
            presses.Released(scanCode);
        else
            QFAIL(qPrintable("no step " + step));
    }
    QCOMPARE(seen, answers);
}

QTEST_MAIN(TestKeyReleaseHook)
#include "tst_key_release_hook.moc"
