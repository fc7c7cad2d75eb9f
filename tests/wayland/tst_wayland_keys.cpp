// Keys typed natively on Wayland: the compositor (sway, started by the test
// command) -> Qt's Wayland platform -> the key-release hook, into the real
// window built in this process. wtype types through the compositor's virtual
// keyboard with a keyboard map of its own, so its keys are named here by the
// keysym they type ("KP_1" is the keypad's 1 with Num Lock on, "KP_End" the
// same key with it off).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "Unit1.h"
#include "box_watcher.h"
#include "keyboard_map.h"
#include "program_start.h"

namespace {

using ostracalc::test::BoxWatcher;

constexpr quint32 kF12 = 0xffc9;  // keysym of the key typed to mark the end of a test's typing

// "alt+d", "shift+8", "KP_Add": modifiers go down first and come up last.
// Each wtype is a keyboard of its own. When it starts typing, the compositor
// makes it the seat's keyboard, and on the way takes the keyboard focus from
// the window and gives it back; Qt makes the window active again a moment
// later, and a shortcut typed before then finds no active window. So each
// starts with a key that runs nothing (F11) and a pause, as a user's first
// key comes long after the window got the focus.
QStringList WtypeArgs(const QStringList& chords) {
    QStringList args{"-k", "F11", "-s", "100"};
    for (const QString& chord : chords) {
        QStringList keys = chord.split('+');
        const QString key = keys.takeLast();
        for (const QString& modifier : keys) args << "-M" << modifier;
        args << "-k" << key;
        for (auto it = keys.rbegin(); it != keys.rend(); ++it) args << "-m" << *it;
    }
    return args;
}

// Key events as the platform hands them to the application's windows.
class KeyProbe : public QObject {
public:
    struct Seen {
        QEvent::Type type;
        quint32 keysym;
        bool autoRepeat;
        // What the compositor's keyboard map, as the program reads it, has
        // on the key's two first levels, looked up as the key was released.
        std::array<quint32, 2> keymapLevels;
    };
    QList<Seen> seen;

    int Count(QEvent::Type type, quint32 keysym, bool autoRepeat) const {
        return int(std::count_if(seen.begin(), seen.end(), [&](const Seen& s) {
            return s.type == type && s.keysym == keysym && s.autoRepeat == autoRepeat;
        }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWindowType() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            std::array<quint32, 2> levels{};
            if (event->type() == QEvent::KeyRelease) {
                const auto keymap = ostracalc::platform::KeymapKeysyms(key->nativeScanCode(), key->nativeModifiers(),
                                                                       key->nativeVirtualKey());
                levels = {keymap.keysyms[0], keymap.keysyms[1]};
            }
            seen.append({event->type(), key->nativeVirtualKey(), key->isAutoRepeat(), levels});
        }
        return false;
    }
};

}  // namespace

class TestWaylandKeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void windowAsTheCompositorSeesIt();
    void keysEnterWhatTheirKeycapsShow_data();
    void keysEnterWhatTheirKeycapsShow();
    void heldKeyEntersOneDigit();
    void compositorKeymapNamesTheKeys();
    void errorBoxClosesForGood_data();
    void errorBoxClosesForGood();

private:
    bool Run(const QString& program, const QStringList& args, QByteArray* output = nullptr);
    bool Sync();
    bool Type(const QStringList& chords) { return Run("wtype", WtypeArgs(chords)) && Sync(); }
    QJsonObject WindowNode();
    QString Display() const { return form_->findChild<QLineEdit*>("EditNumbers")->text(); }

    std::unique_ptr<ostracalc::TForm1> form_;
    KeyProbe probe_;
};

void TestWaylandKeys::initTestCase() {
    // Natively, or on X11 through the compositor's XWayland, to compare.
    const QString platform = QGuiApplication::platformName();
    QVERIFY2(platform.startsWith("wayland") || (platform == "xcb" && qEnvironmentVariableIsSet("WAYLAND_DISPLAY")),
             qPrintable("on " + platform + ", not on Wayland"));
    // As the program starts: its name on the desktop, its style.
    ostracalc::SetUpApplication();
}

void TestWaylandKeys::init() {
    form_ = std::make_unique<ostracalc::TForm1>();
    form_->show();
    // Qt's Wayland platform says whether the window is active only in newer versions.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    QTRY_VERIFY(form_->isActiveWindow());
    qApp->installEventFilter(&probe_);
    probe_.seen.clear();
}

void TestWaylandKeys::cleanup() {
    qApp->removeEventFilter(&probe_);
    form_.reset();
}

// Runs a helper to its end, the event loop turning meanwhile so the window
// sees each key as it comes.
bool TestWaylandKeys::Run(const QString& program, const QStringList& args, QByteArray* output) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForStarted(5000)) return false;
    QElapsedTimer clock;
    clock.start();
    while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000) QTest::qWait(5);
    if (process.state() != QProcess::NotRunning) return false;
    if (output) *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Returns once the window has handled every key typed so far: F12 (which
// runs nothing) typed after them has come through.
bool TestWaylandKeys::Sync() {
    const int before = probe_.Count(QEvent::KeyRelease, kF12, false);
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (!Run("wtype", WtypeArgs({"F12"}))) return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2000) {
            if (probe_.Count(QEvent::KeyRelease, kF12, false) > before) return true;
            QTest::qWait(5);
        }
    }
    return false;
}

// The window's node in the compositor's tree (swaymsg -t get_tree).
QJsonObject TestWaylandKeys::WindowNode() {
    QByteArray tree;
    if (!Run("swaymsg", {"-r", "-t", "get_tree"}, &tree)) return {};
    std::function<QJsonObject(const QJsonObject&)> find = [&](const QJsonObject& node) -> QJsonObject {
        // Natively by its app id, through XWayland by its X class.
        if (node.value("app_id").toString() == QStringLiteral(OSTRACALC_APP_ID) ||
            node.value("window_properties").toObject().value("class").toString() == qApp->applicationName())
            return node;
        for (const char* children : {"nodes", "floating_nodes"}) {
            for (const QJsonValue& child : node.value(children).toArray()) {
                const QJsonObject found = find(child.toObject());
                if (!found.isEmpty()) return found;
            }
        }
        return {};
    };
    return find(QJsonDocument::fromJson(tree).object());
}

// The compositor knows the window by the desktop entry's name, gives it the
// fixed client area in logical pixels, floats it (fixed size: nothing to
// tile), and cannot make it bigger.
void TestWaylandKeys::windowAsTheCompositorSeesIt() {
    QJsonObject node;
    QTRY_VERIFY((node = WindowNode()).contains("window_rect"));
    if (QGuiApplication::platformName().startsWith("wayland"))
        QCOMPARE(node.value("app_id").toString(), QStringLiteral(OSTRACALC_APP_ID));
    QCOMPARE(node.value("name").toString(), form_->windowTitle());
    QCOMPARE(node.value("type").toString(), QStringLiteral("floating_con"));
    const QJsonObject client = node.value("window_rect").toObject();
    QCOMPARE(client.value("width").toInt(), 485);
    QCOMPARE(client.value("height").toInt(), 288);

    QVERIFY(Run("swaymsg", {QString("[title=\"^%1$\"]").arg(QRegularExpression::escape(form_->windowTitle())), "resize",
                            "set", "700", "500"}));
    // The compositor may grow the frame; the window's own surface keeps its
    // size, or takes it back at once.
    const auto surface = [&] {
        const QJsonObject geometry = WindowNode().value("geometry").toObject();
        return QSize(geometry.value("width").toInt(), geometry.value("height").toInt());
    };
    QTRY_COMPARE(surface(), QSize(485, 288));
    QTRY_COMPARE(form_->size(), QSize(485, 288));
}

void TestWaylandKeys::keysEnterWhatTheirKeycapsShow_data() {
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("display");

    struct Row {
        const char* name;
        QStringList keys;
        const char* display;
    };
    const Row rows[] = {
        {"digit row", {"alt+d", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0"}, "1234567890"},
        {"Shift+8", {"alt+d", "shift+8"}, "8"},
        {"Ctrl+8, then 8", {"alt+d", "ctrl+8", "8"}, "88"},
        {"A to D in Hex", {"alt+h", "a", "b", "c", "shift+d"}, "ABCD"},
        {"E and F in Hex", {"alt+h", "e", "f"}, "EF"},
        {"keypad digits, Num Lock on", {"alt+d", "KP_1", "KP_2", "KP_0"}, "120"},
        {"keypad digits, Num Lock off", {"alt+d", "KP_End", "KP_Down", "7"}, "7"},
        {"12 + 3 in Hex", {"alt+h", "1", "2", "KP_Add", "3", "Return"}, "15"},
        {"keypad * and keypad Enter", {"alt+d", "6", "KP_Multiply", "7", "KP_Enter"}, "42"},
        {"keypad - and /", {"alt+d", "9", "KP_Subtract", "3", "KP_Divide", "2", "Return"}, "3"},
        {"Backspace", {"alt+d", "1", "2", "BackSpace"}, "1"},
        {"Escape clears", {"alt+d", "1", "2", "Escape"}, "0"},
        {"Alt+H shows the value in Hex", {"alt+d", "2", "5", "5", "alt+h"}, "FF"},
        {"Alt+B shows it in Bin", {"alt+d", "5", "alt+b"}, "0000000000000101"},
        {"Alt+O, then Alt+D", {"alt+d", "9", "alt+o", "alt+d"}, "9"},
        {"Alt+Shift+H selects nothing", {"alt+d", "2", "5", "5", "alt+shift+h"}, "255"},
        {"D released with Alt held enters nothing", {"alt+h", "1", "alt+d"}, "1"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.keys << QString(row.display);
}

void TestWaylandKeys::keysEnterWhatTheirKeycapsShow() {
    QFETCH(QStringList, keys);
    QFETCH(QString, display);
    QVERIFY(Type(keys));
    QCOMPARE(Display(), display);
}

// Qt repeats a held key itself on Wayland, marking the repeats; the digit is
// entered once, on the release.
void TestWaylandKeys::heldKeyEntersOneDigit() {
    QVERIFY(Type({"alt+d"}));
    constexpr quint32 five = '5';
    QVERIFY(Run("wtype", WtypeArgs({}) + QStringList{"-P", "5", "-s", "1500", "-p", "5"}));
    QVERIFY(Sync());
    QCOMPARE(Display(), QStringLiteral("5"));
    QVERIFY2(probe_.Count(QEvent::KeyPress, five, true) >= 5,
             qPrintable(QString("repeats: %1").arg(probe_.Count(QEvent::KeyPress, five, true))));
    QCOMPARE(probe_.Count(QEvent::KeyRelease, five, false), 1);
}

// The keyboard map the program reads from the compositor on a connection of
// its own: the key typed carries its keysym on one of its first two levels.
// Without the map, keys on Wayland are known only by what they typed.
void TestWaylandKeys::compositorKeymapNamesTheKeys() {
    if (!QGuiApplication::platformName().startsWith("wayland")) QSKIP("the compositor's map is read on Wayland");
    QVERIFY(Type({"alt+h", "7", "e"}));
    for (const quint32 keysym : {quint32('7'), quint32('e')}) {
        const auto seen = std::find_if(probe_.seen.begin(), probe_.seen.end(), [keysym](const KeyProbe::Seen& s) {
            return s.type == QEvent::KeyRelease && s.keysym == keysym;
        });
        QVERIFY2(seen != probe_.seen.end(), qPrintable(QString::number(keysym, 16)));
        const auto [level1, level2] = seen->keymapLevels;
        QVERIFY2(level1 == keysym || level2 == keysym,
                 qPrintable(QString("%1: %2, %3").arg(keysym, 0, 16).arg(level1, 0, 16).arg(level2, 0, 16)));
    }
}

void TestWaylandKeys::errorBoxClosesForGood_data() {
    QTest::addColumn<QStringList>("closeWith");
    QTest::addColumn<QStringList>("thenKeys");
    QTest::addColumn<QString>("display");

    // After the box the division is still pending: "2 =" gives 4; Escape
    // clears it instead.
    QTest::newRow("Enter") << QStringList{"Return"} << QStringList{"2", "Return"} << "4";
    QTest::newRow("keypad Enter") << QStringList{"KP_Enter"} << QStringList{"2", "KP_Enter"} << "4";
    QTest::newRow("Space") << QStringList{"space"} << QStringList{"2", "Return"} << "4";
    QTest::newRow("Escape") << QStringList{"Escape"} << QStringList{"2", "Escape"} << "0";
}

// The key that closes the box comes up after it has gone: its release runs
// nothing (Enter would run "=" again and reopen the box), and its next press
// works.
void TestWaylandKeys::errorBoxClosesForGood() {
    QFETCH(QStringList, closeWith);
    QFETCH(QStringList, thenKeys);
    QFETCH(QString, display);

    QProcess* closer = nullptr;
    BoxWatcher boxes;
    boxes.onFirstBoxActive = [&] {
        closer = new QProcess(this);
        closer->start("wtype", WtypeArgs(closeWith));
    };
    qApp->installEventFilter(&boxes);
    const auto removeWatcher = qScopeGuard([&] { qApp->removeEventFilter(&boxes); });

    QVERIFY(Type({"alt+d", "8", "KP_Divide", "0", "Return"}));
    QTRY_VERIFY_WITH_TIMEOUT(closer && closer->state() == QProcess::NotRunning, 10000);
    QCOMPARE(closer->exitCode(), 0);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QTRY_VERIFY(form_->isActiveWindow());
    QVERIFY(Sync());
    QCOMPARE(boxes.shown, 1);
    QVERIFY(!boxes.firstStayedOpen);
    QCOMPARE(boxes.firstText, QStringLiteral("Division by zero."));
    QCOMPARE(Display(), QStringLiteral("0"));

    QVERIFY(Type(thenKeys));
    QCOMPARE(Display(), display);
    QCOMPARE(boxes.shown, 1);
}

QTEST_MAIN(TestWaylandKeys)
#include "tst_wayland_keys.moc"
