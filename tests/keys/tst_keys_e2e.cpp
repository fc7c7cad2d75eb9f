// Keys typed through a real X server (Xvfb, started by the test command) with
// XTest, into the real window: X server -> xcb -> Qt -> the key-release hook.
// Most cases build the window in this process so they can watch its display
// line and its boxes; the held key and the worked example also run against the
// ostracalc program itself, read back through the X selection.
#include <xcb/xcb.h>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <utility>
// xcb's XKB header names a field `explicit`.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include "Unit1.h"
#include "box_watcher.h"
#include "fresh_presses.h"
#include "key_map.h"
#include "key_release_hook.h"
#include "keyboard_map.h"
#include "x11_connection.h"

namespace {

using ostracalc::test::BoxWatcher;

// Keycodes of Xvfb's default keyboard (evdev rules, US layout); initTestCase
// checks the server agrees. xdotool takes a number of two digits or more as a
// keycode, so keys are named by keycode (xdotool finds a keysym's key by itself
// and adds modifiers to reach it, which would spoil the Num Lock cases); a
// one-digit keycode would read as a digit, so Escape goes by its name.
const QHash<QString, QString> kKeys = {
    {"1", "10"},       {"2", "11"},      {"3", "12"},        {"4", "13"},     {"5", "14"},        {"6", "15"},
    {"7", "16"},       {"8", "17"},      {"9", "18"},        {"0", "19"},     {"a", "38"},        {"b", "56"},
    {"c", "54"},       {"d", "40"},      {"e", "26"},        {"f", "41"},     {"h", "43"},        {"kp0", "90"},
    {"kp1", "87"},     {"kp2", "88"},    {"kp3", "89"},      {"kp7", "79"},   {"kpmul", "63"},    {"kpplus", "86"},
    {"kpminus", "82"}, {"kpdiv", "106"}, {"kpenter", "104"}, {"enter", "36"}, {"esc", "Escape"},  {"backspace", "22"},
    {"space", "65"},   {"shift", "50"},  {"ctrl", "37"},     {"alt", "64"},   {"capslock", "66"}, {"numlock", "77"},
    {"f12", "96"},     {"tab", "23"},
};
constexpr quint32 kSentinelKeycode = 96;  // F12: routed, but runs nothing

QString Key(const QString& name) {
    // A number of two digits or more is already a keycode.
    if (name.size() >= 2 && name.toUInt() > 0) return name;
    const QString key = kKeys.value(name);
    if (key.isEmpty()) qFatal("no key named %s", qPrintable(name));
    return key;
}

quint32 Keycode(const QString& name) { return Key(name).toUInt(); }

// "alt+shift+h": modifiers go down first and come up last, like a typist's.
QStringList XdotoolArgs(const QStringList& chords) {
    QStringList args;
    for (const QString& chord : chords) {
        const QStringList keys = chord.split('+');
        for (const QString& key : keys) args << "keydown" << Key(key);
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) args << "keyup" << Key(*it);
    }
    return args;
}

QStringList HoldArgs(const QString& key, double seconds) {
    return {"keydown", Key(key), "sleep", QString::number(seconds), "keyup", Key(key)};
}

using ostracalc::x11::Connection;
using ostracalc::x11::Reply;

quint8 LockedModifiers() {
    xcb_connection_t* c = Connection();
    const Reply<xcb_xkb_get_state_reply_t> reply(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return reply ? reply->lockedMods : 0;
}

// Whether the X server has detectable auto-repeat on for this program's
// connection (changing no flag reads them).
bool DetectableAutoRepeatOn() {
    xcb_connection_t* c = Connection();
    const Reply<xcb_xkb_per_client_flags_reply_t> reply(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, 0, 0, 0, 0, 0), nullptr));
    return reply && (reply->value & XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT) != 0;
}

// The X server's keyboard map as setxkbmap sets it: rules, model, layout,
// variant and options, as "-layout fr" and so on.
QStringList KeyboardMapArgs() {
    QProcess query;
    query.start("setxkbmap", {"-query"});
    if (!query.waitForFinished(10000) || query.exitCode() != 0) return {};
    // Options add to those in force unless cleared first.
    QStringList args{"-option", ""};
    for (const QByteArray& line : query.readAllStandardOutput().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QString name = QString::fromLatin1(line.left(colon).trimmed());
        args << (name == "options" ? QStringLiteral("-option") : "-" + name)
             << QString::fromLatin1(line.mid(colon + 1).trimmed());
    }
    return args;
}

bool SetKeyboardMap(const QStringList& args) {
    QProcess setxkbmap;
    setxkbmap.start("setxkbmap", args);
    return setxkbmap.waitForFinished(10000) && setxkbmap.exitStatus() == QProcess::NormalExit &&
           setxkbmap.exitCode() == 0;
}

// The keycode whose key types `keysym` unshifted in the first group, by the
// server's core keyboard map; 0 if none.
quint32 KeycodeTyping(quint32 keysym) {
    xcb_connection_t* c = Connection();
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const Reply<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, quint8(count)), nullptr));
    if (!reply) return 0;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    for (int i = 0; i < count; ++i) {
        if (keysyms[i * reply->keysyms_per_keycode] == keysym) return setup->min_keycode + i;
    }
    return 0;
}

quint8 LockedGroup() {
    xcb_connection_t* c = Connection();
    const Reply<xcb_xkb_get_state_reply_t> reply(
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    return reply ? reply->lockedGroup : 0xff;
}

// Key events as the platform hands them to the application: each one is sent
// to its window first, once, whatever happens to it afterwards.
class KeyProbe : public QObject {
public:
    struct Seen {
        QEvent::Type type;
        quint32 keycode;
        bool autoRepeat;
    };
    QList<Seen> seen;

    int Count(QEvent::Type type, quint32 keycode) const {
        return int(std::count_if(seen.begin(), seen.end(),
                                 [&](const Seen& s) { return s.type == type && s.keycode == keycode; }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            seen.append({event->type(), key->nativeScanCode(), key->isAutoRepeat()});
        }
        return false;
    }
};

// Keeps the program from handling anything for a while once the first key
// press reaches a window: a busy machine, when that key comes. Whatever the
// server sends meanwhile waits, addressed to the windows as they were.
class BusyOnFirstPress : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!busy_ && event->type() == QEvent::KeyPress && watched->isWindowType()) {
            busy_ = true;
            QThread::msleep(150);
        }
        return false;
    }

private:
    bool busy_ = false;
};

}  // namespace

class TestKeysEndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysEnterWhatTheirKeycapsShow_data();
    void keysEnterWhatTheirKeycapsShow();
    void otherKeyboardMaps_data();
    void otherKeyboardMaps();
    void heldKeyEntersOneDigit();
    void errorBoxClosesForGood_data();
    void errorBoxClosesForGood();
    void keyThatClosedTheBoxWorksAgain_data();
    void keyThatClosedTheBoxWorksAgain();
    void keyHeldThroughTheBoxKeepsItsRelease();
    void mouseClickAtButtonPosition();
    void displayMenuKeepsItsKeys();
    void programItself();

private:
    bool RunXdotool(const QStringList& args, QByteArray* output = nullptr);
    void StartXdotool(const QStringList& args);
    bool WaitForStartedXdotools();
    bool Sync();
    bool Type(const QStringList& chords) { return RunXdotool(XdotoolArgs(chords)) && Sync(); }
    bool SetLock(const QString& key, quint8 modifierMask, bool on);
    QStringList ClickArgs(const QStringList& controls) const;
    QString Display() const { return form_->findChild<QLineEdit*>("EditNumbers")->text(); }

    std::unique_ptr<ostracalc::TForm1> form_;
    KeyProbe probe_;
    QList<QProcess*> started_;
};

void TestKeysEndToEnd::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed");
    for (const auto& [name, level1] : std::initializer_list<std::pair<QString, quint32>>{
             {"8", '8'}, {"a", 'a'}, {"kp1", 0xff9c}, {"alt", 0xffe9}, {"numlock", 0xff7f}, {"f12", 0xffc9}}) {
        QCOMPARE(ostracalc::platform::KeymapKeysyms(Keycode(name), 0, 0).keysyms[0], level1);
    }
    // What the program's start does; it is off on a new connection, and the
    // server must have taken the request, whose answer the program never reads.
    QVERIFY(!DetectableAutoRepeatOn());
    ostracalc::platform::RequestDetectableAutoRepeat();
    QVERIFY(DetectableAutoRepeatOn());

    // A held key must repeat on this server, as on a desktop (xset r on).
    xcb_connection_t* c = Connection();
    const uint32_t on = XCB_AUTO_REPEAT_MODE_ON;
    xcb_change_keyboard_control(c, XCB_KB_AUTO_REPEAT_MODE, &on);
    const Reply<xcb_get_keyboard_control_reply_t> control(
        xcb_get_keyboard_control_reply(c, xcb_get_keyboard_control(c), nullptr));
    QVERIFY(control);
    QCOMPARE(control->global_auto_repeat, uint8_t(XCB_AUTO_REPEAT_MODE_ON));
}

void TestKeysEndToEnd::init() {
    form_ = std::make_unique<ostracalc::TForm1>();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    qApp->installEventFilter(&probe_);  // after the window's hook, so it sees events first
    probe_.seen.clear();
    QVERIFY(SetLock("numlock", XCB_MOD_MASK_2, false));
    QVERIFY(SetLock("capslock", XCB_MOD_MASK_LOCK, false));
}

void TestKeysEndToEnd::cleanup() {
    QVERIFY(WaitForStartedXdotools());
    qApp->removeEventFilter(&probe_);
    form_.reset();
}

bool TestKeysEndToEnd::RunXdotool(const QStringList& args, QByteArray* output) {
    QProcess xdotool;
    xdotool.start("xdotool", args);
    if (!xdotool.waitForStarted(5000)) return false;
    // The event loop keeps running meanwhile: the window must see each key as
    // it comes, not a backlog once the typing is over.
    QElapsedTimer clock;
    clock.start();
    while (xdotool.state() != QProcess::NotRunning && clock.elapsed() < 30000) QTest::qWait(5);
    if (xdotool.state() != QProcess::NotRunning) return false;
    if (output) *output = xdotool.readAllStandardOutput();
    return xdotool.exitStatus() == QProcess::NormalExit && xdotool.exitCode() == 0;
}

void TestKeysEndToEnd::StartXdotool(const QStringList& args) {
    auto* xdotool = new QProcess(this);
    started_ << xdotool;
    xdotool->start("xdotool", args);
}

bool TestKeysEndToEnd::WaitForStartedXdotools() {
    bool ok = true;
    for (QProcess* xdotool : std::exchange(started_, {})) {
        QElapsedTimer clock;
        clock.start();
        while (xdotool->state() != QProcess::NotRunning && clock.elapsed() < 30000) QTest::qWait(5);
        ok = ok && xdotool->state() == QProcess::NotRunning && xdotool->exitCode() == 0;
        delete xdotool;
    }
    return ok;
}

// Returns once the window has handled every key typed so far: a key typed
// after them has come through. It is typed again if it went astray (a key
// typed while a box is being raised goes to the window the box blocks).
bool TestKeysEndToEnd::Sync() {
    const int before = probe_.Count(QEvent::KeyRelease, kSentinelKeycode);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!RunXdotool(XdotoolArgs({"f12"}))) return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            if (probe_.Count(QEvent::KeyRelease, kSentinelKeycode) > before) return true;
            QTest::qWait(5);
        }
    }
    return false;
}

bool TestKeysEndToEnd::SetLock(const QString& key, quint8 modifierMask, bool on) {
    if (bool(LockedModifiers() & modifierMask) != on && !Type({key})) return false;
    QElapsedTimer clock;
    clock.start();
    while (bool(LockedModifiers() & modifierMask) != on) {
        if (clock.elapsed() > 5000) return false;
        QTest::qWait(5);
    }
    return true;
}

// Mouse clicks in the middle of the named controls, 50 ms apart.
QStringList TestKeysEndToEnd::ClickArgs(const QStringList& controls) const {
    QStringList args;
    for (const QString& name : controls) {
        const QWidget* control = form_->findChild<QWidget*>(name);
        if (!control) qFatal("no control named %s", qPrintable(name));
        const QPoint centre = control->mapToGlobal(control->rect().center());
        args << QStringList{
            "mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1", "sleep", "0.05"};
    }
    return args;
}

void TestKeysEndToEnd::keysEnterWhatTheirKeycapsShow_data() {
    QTest::addColumn<bool>("numLock");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("display");

    // Five Tabs from the button panel reach "5".
    const QStringList toFive{"alt+d", "tab", "tab", "tab", "tab", "tab"};

    struct Row {
        const char* name;
        bool numLock;
        QStringList keys;
        const char* display;
    };
    const Row rows[] = {
        {"Shift+8", false, {"alt+d", "shift+8"}, "8"},
        {"Ctrl+8, then 8", false, {"alt+d", "ctrl+8", "8"}, "88"},
        {"Shift+A, then B under Caps Lock", false, {"alt+h", "shift+a", "capslock", "b", "capslock"}, "AB"},
        {"keypad digits, Num Lock on", true, {"alt+d", "kp1", "kp2", "kp0"}, "120"},
        {"keypad digits, Num Lock off", false, {"alt+d", "kp1", "kp2", "7"}, "7"},
        // Shift makes the keypad's digit keys navigation keys, with Num Lock on or off.
        {"Shift+keypad digits, Num Lock on",
         true,
         {"alt+d", "kp1", "shift+kp3", "shift+kp0", "shift+kp7", "kp2"},
         "12"},
        {"Shift+keypad digits, Num Lock off", false, {"alt+d", "shift+kp1", "shift+kp3", "7"}, "7"},
        {"12 + 3 in Hex", false, {"alt+h", "1", "2", "kpplus", "3", "enter"}, "15"},
        {"keypad * and keypad Enter", false, {"alt+d", "6", "kpmul", "7", "kpenter"}, "42"},
        {"keypad - and /", false, {"alt+d", "9", "kpminus", "3", "kpdiv", "2", "enter"}, "3"},
        {"Backspace", false, {"alt+d", "1", "2", "backspace"}, "1"},
        {"Escape clears", false, {"alt+d", "1", "2", "esc"}, "0"},
        {"Alt+H shows the value in Hex", false, {"alt+d", "2", "5", "5", "alt+h"}, "FF"},
        {"Alt+Shift+H selects nothing", false, {"alt+d", "2", "5", "5", "alt+shift+h"}, "255"},
        {"D released with Alt held enters nothing", false, {"alt+h", "1", "alt+d"}, "1"},
        {"Enter presses the button reached by Tab", false, toFive + QStringList{"enter"}, "5"},
        {"Alt+Space presses no button", false, toFive + QStringList{"alt+space"}, "0"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.numLock << row.keys << QString(row.display);
}

void TestKeysEndToEnd::keysEnterWhatTheirKeycapsShow() {
    QFETCH(bool, numLock);
    QFETCH(QStringList, keys);
    QFETCH(QString, display);

    QVERIFY(SetLock("numlock", XCB_MOD_MASK_2, numLock));
    QVERIFY(Type(keys));
    QCOMPARE(Display(), display);
}

// Keys typed by keycode under other layouts: "sym:a" is the key that types
// a unshifted in the map's first group, a number of two digits a keycode;
// "click:" clicks the named control (QWord for A to F: Word takes four hex
// digits, and Olp keeps Word).
void TestKeysEndToEnd::otherKeyboardMaps_data() {
    QTest::addColumn<QStringList>("keyboardMap");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("display");

    const QStringList digitRow{"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"};
    // Where US has A to F.
    const QStringList aToFPlaces{"38", "56", "54", "40", "26", "41"};
    const QStringList aToFKeycaps{"sym:a", "sym:b", "sym:c", "sym:d", "sym:e", "sym:f"};
    const QString qword = QStringLiteral("click:RadioButtonQWord");

    struct Row {
        const char* name;
        QStringList keyboardMap;
        QStringList keys;
        const char* display;
    };
    const Row rows[] = {
        // AZERTY's digit row types & é " ' ( - è _ ç à unshifted.
        {"fr: the digit row", {"-layout", "fr"}, QStringList{"alt+d"} + digitRow, "1234567890"},
        {"fr: the keys showing A to F", {"-layout", "fr"}, QStringList{"alt+h", qword} + aToFKeycaps, "ABCDEF"},
        // The first group, Russian, is in use.
        {"ru,us: the digit row", {"-layout", "ru,us"}, QStringList{"alt+d"} + digitRow, "1234567890"},
        {"ru,us: A to F by place", {"-layout", "ru,us"}, QStringList{"alt+h", qword} + aToFPlaces, "ABCDEF"},
        {"ru: A to F by place", {"-layout", "ru"}, QStringList{"alt+h", qword} + aToFPlaces, "ABCDEF"},
        // Alt with the key where US has H (Cyrillic er) selects Hex, with D
        // (Cyrillic ve) Dec.
        {"ru: Alt+H by place", {"-layout", "ru"}, {"alt+d", "2", "5", "5", "alt+43"}, "FF"},
        {"ru: Alt+D by place", {"-layout", "ru"}, {"alt+h", "41", "41", "alt+40"}, "255"},
        // Latin layouts: the shortcut follows the letter wherever the layout
        // puts it. Dvorak's D is where US has H, its H where US has J.
        {"us(dvorak): Alt+D, Alt+H", {"-layout", "us(dvorak)"}, {"alt+43", "2", "5", "5", "alt+44"}, "FF"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.keyboardMap << row.keys << QString(row.display);
}

void TestKeysEndToEnd::otherKeyboardMaps() {
    QFETCH(QStringList, keyboardMap);
    QFETCH(QStringList, keys);
    QFETCH(QString, display);

    QVERIFY2(!QStandardPaths::findExecutable("setxkbmap").isEmpty(), "setxkbmap (x11-xkb-utils) is needed");
    const QStringList previous = KeyboardMapArgs();
    QVERIFY(!previous.isEmpty());
    const auto restore = qScopeGuard([&] {
        SetKeyboardMap(previous);
        Sync();
    });
    QVERIFY(SetKeyboardMap(keyboardMap));
    // The map's change reaches the window before the sentinel key does.
    QVERIFY(Sync());
    QCOMPARE(LockedGroup(), quint8(0));
    QStringList chords;
    for (const QString& step : keys) {
        if (step.startsWith("click:")) {
            if (!chords.isEmpty()) QVERIFY(Type(std::exchange(chords, {})));
            QVERIFY(RunXdotool(ClickArgs({step.mid(6)})) && Sync());
            continue;
        }
        QStringList parts = step.split('+');
        for (QString& part : parts) {
            if (!part.startsWith("sym:")) continue;
            const quint32 keycode = KeycodeTyping(part.at(4).unicode());
            QVERIFY2(keycode != 0, qPrintable("no key types " + part));
            part = QString::number(keycode);
        }
        chords << parts.join('+');
    }
    QVERIFY(Type(chords));
    QCOMPARE(Display(), display);
}

void TestKeysEndToEnd::heldKeyEntersOneDigit() {
    QVERIFY(Type({"alt+d"}));
    const quint32 five = Keycode("5");
    for (int round = 1; round <= 5; ++round) {
        QVERIFY(Type({"esc"}));
        probe_.seen.clear();
        QVERIFY(RunXdotool({"keydown", Key("5")}));
        QTest::qWait(1500);
        // Acts on release only; and the server did repeat the key meanwhile.
        QCOMPARE(Display(), QStringLiteral("0"));
        QVERIFY2(probe_.Count(QEvent::KeyPress, five) >= 5,
                 qPrintable(QString("presses: %1").arg(probe_.Count(QEvent::KeyPress, five))));
        QVERIFY(RunXdotool({"keyup", Key("5")}));
        QVERIFY(Sync());
        QCOMPARE(Display(), QStringLiteral("5"));
        // Detectable auto-repeat: no release at all came while it was held.
        QCOMPARE(probe_.Count(QEvent::KeyRelease, five), 1);
    }
}

void TestKeysEndToEnd::errorBoxClosesForGood_data() {
    QTest::addColumn<QStringList>("closeWith");

    struct Row {
        const char* name;
        QStringList closeWith;
    };
    const Row rows[] = {
        {"Enter", XdotoolArgs({"enter"})}, {"keypad Enter", XdotoolArgs({"kpenter"})}, {"Escape", XdotoolArgs({"esc"})},
        {"Space", XdotoolArgs({"space"})}, {"Enter held", HoldArgs("enter", 1.0)},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.closeWith;
}

void TestKeysEndToEnd::errorBoxClosesForGood() {
    QFETCH(QStringList, closeWith);

    BoxWatcher boxes;
    boxes.onFirstBoxActive = [&] { StartXdotool(closeWith); };
    qApp->installEventFilter(&boxes);
    const auto removeWatcher = qScopeGuard([&] { qApp->removeEventFilter(&boxes); });

    QVERIFY(Type({"alt+d", "8", "kpdiv", "0", "enter"}));
    QVERIFY(WaitForStartedXdotools());
    QVERIFY(Sync());
    QCOMPARE(boxes.shown, 1);
    QCOMPARE(boxes.firstText, QStringLiteral("Division by zero."));
    QVERIFY(!boxes.firstStayedOpen);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(Display(), QStringLiteral("0"));

    // The division is still pending, and the window takes keys again. (No
    // window manager runs here to give the window back the focus the box
    // had, as a desktop's does.)
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QVERIFY(Type({"2", "enter"}));
    QCOMPARE(Display(), QStringLiteral("4"));
    QCOMPARE(boxes.shown, 1);
}

void TestKeysEndToEnd::keyThatClosedTheBoxWorksAgain_data() {
    QTest::addColumn<QString>("closeKey");
    QTest::addColumn<QString>("thenKeys");

    // After the box: Escape must clear, or Enter must run "=", the next time.
    struct Row {
        const char* name;
        const char* closeKey;
        const char* thenKeys;
    };
    static const Row rows[] = {
        {"Enter", "enter", "enter"},
        {"keypad Enter", "kpenter", "kpenter"},
        {"Space", "space", "enter"},
        {"Escape", "esc", "esc"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.closeKey) << QString(row.thenKeys);
}

// Rounds as a user makes them, events about 50 ms apart: 8 / 0 = clicked, the
// error box closed with a key, then Clear (clicked, or Escape), 5 + 1 clicked
// and Enter; "6" each time. Every other round the program is busy when the
// box's key comes, so that the key's release is sent to the box before the
// box has closed and arrives once it is gone. A key held 20 to 60 ms.
void TestKeysEndToEnd::keyThatClosedTheBoxWorksAgain() {
    QFETCH(QString, closeKey);
    QFETCH(QString, thenKeys);
    // The test command runs the rounds of each key as a test of its own, in
    // parallel with the rest: they take most of this suite's time.
    if (qEnvironmentVariableIsSet("OSTRACALC_E2E_SKIP_BOX_ROUNDS")) QSKIP("run on their own by the test command");

    constexpr int kRounds = 50;
    QVERIFY(RunXdotool(ClickArgs({"RadioButtonDec"})) && Sync());
    QStringList failures;
    for (int round = 1; round <= kRounds; ++round) {
        const bool busy = round % 2 == 0;
        const double hold = 0.02 * (1 + round % 3);
        BoxWatcher boxes;
        BusyOnFirstPress busyBox;
        boxes.onFirstBoxActive = [&] {
            if (busy) qApp->installEventFilter(&busyBox);
            StartXdotool(HoldArgs(closeKey, hold));
        };
        qApp->installEventFilter(&boxes);
        const bool clicked = RunXdotool(ClickArgs({"BitBtn8", "BitBtnDiv", "BitBtn0", "BitBtnEq"}));
        const bool typed = WaitForStartedXdotools();
        qApp->removeEventFilter(&busyBox);
        qApp->removeEventFilter(&boxes);
        QVERIFY(clicked && typed);
        QVERIFY2(boxes.shown == 1 && !boxes.firstStayedOpen, qPrintable(QString("round %1").arg(round)));
        QVERIFY(!QApplication::activeModalWidget());

        const bool escape = thenKeys == "esc";
        QStringList args = escape ? HoldArgs("esc", 0.05) + QStringList{"sleep", "0.05"} : ClickArgs({"BitBtnClear"});
        args << ClickArgs({"BitBtn5", "BitBtnPlus", "BitBtn1"}) << HoldArgs(escape ? "enter" : thenKeys, 0.05);
        QVERIFY(RunXdotool(args) && Sync());
        if (Display() != QStringLiteral("6"))
            failures << QString("round %1%2: %3").arg(round).arg(busy ? " (busy)" : "").arg(Display());
    }
    QVERIFY2(failures.isEmpty(),
             qPrintable(
                 QString("%1 of %2 rounds lost a key: %3").arg(failures.size()).arg(kRounds).arg(failures.join(", "))));
}

// 7 held down from before the error box opens ("=" clicked) until after it is
// closed (OK clicked): it repeats while the box has the keyboard, which makes
// no press in the box, and its release is the window's.
void TestKeysEndToEnd::keyHeldThroughTheBoxKeepsItsRelease() {
    QVERIFY(RunXdotool(ClickArgs({"RadioButtonDec", "BitBtn8", "BitBtnDiv", "BitBtn0"})) && Sync());
    BoxWatcher boxes;
    boxes.onFirstBoxActive = [&] {
        const auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const QAbstractButton* ok = box ? box->button(QMessageBox::Ok) : nullptr;
        if (!ok) return;
        const QPoint centre = ok->mapToGlobal(ok->rect().center());
        StartXdotool(
            {"sleep", "2", "mousemove", QString::number(centre.x()), QString::number(centre.y()), "click", "1"});
    };
    qApp->installEventFilter(&boxes);
    const auto removeWatcher = qScopeGuard([&] { qApp->removeEventFilter(&boxes); });
    const quint32 seven = Keycode("7");
    probe_.seen.clear();
    QVERIFY(RunXdotool({"keydown", Key("7")}));
    QVERIFY(RunXdotool(ClickArgs({"BitBtnEq"})));
    QVERIFY(WaitForStartedXdotools());
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(RunXdotool({"keyup", Key("7")}) && Sync());
    QCOMPARE(boxes.shown, 1);
    QVERIFY2(probe_.Count(QEvent::KeyPress, seven) >= 5,
             qPrintable(QString("presses of 7: %1").arg(probe_.Count(QEvent::KeyPress, seven))));
    QCOMPARE(Display(), QStringLiteral("7"));
}

void TestKeysEndToEnd::mouseClickAtButtonPosition() {
    QVERIFY(Type({"alt+d"}));
    // "7" stands at (240, 80) on Panel3, which starts 97 pixels down the client area; 35 x 30.
    const QPoint seven = form_->mapToGlobal(QPoint(0, 97) + QPoint(240, 80) + QPoint(17, 15));
    QVERIFY(RunXdotool({"mousemove", "--sync", QString::number(seven.x()), QString::number(seven.y()), "click", "1"}));
    QVERIFY(Sync());
    QCOMPARE(Display(), QStringLiteral("7"));
    QVERIFY(Type({"kpplus", "3", "enter"}));
    QCOMPARE(Display(), QStringLiteral("10"));
}

// A right click on the display line opens its menu, which has the keyboard
// until it closes: "5" typed there enters nothing, nor does the Escape that
// closes it clear the display when it comes up; afterwards both work.
void TestKeysEndToEnd::displayMenuKeepsItsKeys() {
    QVERIFY(Type({"alt+d", "7"}));
    const auto* line = form_->findChild<QLineEdit*>("EditNumbers");
    const QPoint inside = line->mapToGlobal(line->rect().center());
    QVERIFY(
        RunXdotool({"mousemove", "--sync", QString::number(inside.x()), QString::number(inside.y()), "click", "3"}));
    QTRY_VERIFY(QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible());
    QVERIFY(Type({"5"}));
    QCOMPARE(Display(), QStringLiteral("7"));
    QVERIFY(RunXdotool({"keydown", Key("esc")}));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QVERIFY(RunXdotool({"keyup", Key("esc")}) && Sync());
    QCOMPARE(Display(), QStringLiteral("7"));
    QVERIFY(Type({"5"}));
    QCOMPARE(Display(), QStringLiteral("75"));
    QVERIFY(Type({"esc"}));
    QCOMPARE(Display(), QStringLiteral("0"));
}

// The program as started by users: its own start-up asks for detectable
// auto-repeat. The display line is read by selecting it with the mouse
// (triple click) and taking the X primary selection.
void TestKeysEndToEnd::programItself() {
    form_->hide();
    QProcess program;
    program.start(QStringLiteral(OSTRACALC_EXECUTABLE), QStringList{});
    QVERIFY(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
        program.terminate();
        program.waitForFinished(5000);
    });

    // Searched again until found: xdotool gives up a whole search (BadWindow)
    // when a window it listed is destroyed before it asks about it, as
    // windows are while programs start.
    QString window;
    QElapsedTimer searching;
    searching.start();
    while (window.isEmpty() && searching.elapsed() < 30000) {
        QByteArray found;
        if (RunXdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())}, &found))
            window = QString::fromLatin1(found).split('\n', Qt::SkipEmptyParts).value(0);
        else
            QTest::qWait(100);
    }
    QVERIFY(!window.isEmpty());
    QByteArray geometry;
    QVERIFY(RunXdotool({"getwindowgeometry", "--shell", window}, &geometry));
    QPoint origin;
    for (const QByteArray& line : geometry.split('\n')) {
        if (line.startsWith("X=")) origin.setX(line.mid(2).toInt());
        if (line.startsWith("Y=")) origin.setY(line.mid(2).toInt());
    }
    QVERIFY(RunXdotool({"windowfocus", "--sync", window}));

    QClipboard* clipboard = QGuiApplication::clipboard();
    const auto readDisplay = [&]() -> QString {
        const QString unread = QStringLiteral("(not selected)");
        clipboard->setText(unread, QClipboard::Selection);
        const QPoint line = origin + QPoint(6 + 20, 2 + 10);  // inside EditNumbers
        if (!RunXdotool({"mousemove", "--sync", QString::number(line.x()), QString::number(line.y()), "click",
                         "--repeat", "3", "--delay", "80", "1"}))
            return {};
        QElapsedTimer clock;
        clock.start();
        QString text = unread;
        while (text == unread && clock.elapsed() < 10000) {
            QTest::qWait(20);
            text = clipboard->text(QClipboard::Selection);
        }
        return text;
    };

    QVERIFY(RunXdotool(XdotoolArgs({"alt+d"})));
    for (int round = 1; round <= 3; ++round) {
        QVERIFY(RunXdotool(XdotoolArgs({"esc"})));
        QVERIFY(RunXdotool(HoldArgs("5", 1.5)));
        QCOMPARE(readDisplay(), QStringLiteral("5"));
    }
    QVERIFY(RunXdotool(XdotoolArgs({"esc", "alt+h", "1", "2", "kpplus", "3", "enter"})));
    QCOMPARE(readDisplay(), QStringLiteral("15"));
}

QTEST_MAIN(TestKeysEndToEnd)
#include "tst_keys_e2e.moc"
