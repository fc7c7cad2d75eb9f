// The ostracalc program as users start it, on a real X server (Xvfb, started
// by the test command), with and without a window manager (fluxbox): where
// its window appears, what it tells taskbars, the caption of its error box,
// what it does with a command line, and what it says without a display.
// Everything is read back from the server with xwininfo and xprop, and the
// window's pixels with a screen grab.
#include <xcb/xcb.h>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

namespace {

const QString kProgram = QStringLiteral(OSTRACALC_EXECUTABLE);
const QString kDesktopEntry = QStringLiteral(OSTRACALC_DESKTOP_ENTRY);
const QString kCaption = QStringLiteral("Ostra Calculator    by Pellam");

QString Run(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    if (!process.waitForFinished(30000)) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool Succeeds(const QString& tool, const QStringList& args) {
    QProcess process;
    process.start(tool, args);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The value xprop prints for a window's property (`-notype`), or empty if it
// is not set.
QString Property(quint32 window, const QString& name) {
    const QString line = Run("xprop", {"-id", QString::number(window), "-notype", name}).trimmed();
    const qsizetype equals = line.indexOf(QStringLiteral(" = "));
    return equals < 0 ? QString() : line.mid(equals + 3);
}

// The strings of a property of type STRING or UTF8_STRING, unquoted.
QStringList Strings(quint32 window, const QString& name) {
    QStringList strings;
    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    for (const auto& match : quoted.globalMatch(Property(window, name))) strings << match.captured(1);
    return strings;
}

// The window's place on the screen and its size, its X border included, as
// xwininfo prints them (the upper-left corner is the border's).
QRect Geometry(const QStringList& windowArgs) {
    const QString info = Run("xwininfo", windowArgs);
    const auto field = [&](const char* label) {
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(label)));
        return line.match(info).captured(1).toInt();
    };
    const int border = field("Border width");
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width") + 2 * border,
                 field("Height") + 2 * border);
}
QRect Geometry(quint32 window) { return Geometry({"-id", QString::number(window)}); }

// The connection the test watches the server with, apart from Qt's.
struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// Every top-level window's place as the server reports it, from before the
// program starts: where each was when it was mapped, and whether it moved
// after that.
class TopLevels {
public:
    TopLevels() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_.get())) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_void_cookie_t cookie =
            xcb_change_window_attributes_checked(connection_.get(), root_, XCB_CW_EVENT_MASK, &mask);
        std::free(xcb_request_check(connection_.get(), cookie));
    }
    bool Ok() const { return root_ != XCB_WINDOW_NONE; }

    struct Seen {
        QPoint at;
        std::optional<QPoint> mappedAt;
        QList<QPoint> movesAfterMapping;
    };

    void Read() {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_.get())) {
            switch (event->response_type & 0x7f) {
                case XCB_CREATE_NOTIFY: {
                    const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    if (created->parent == root_) seen_[created->window].at = QPoint(created->x, created->y);
                    break;
                }
                case XCB_CONFIGURE_NOTIFY: {
                    const auto* configured = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                    if (configured->event != root_) break;
                    Seen& seen = seen_[configured->window];
                    const QPoint at(configured->x, configured->y);
                    if (seen.mappedAt && at != seen.at) seen.movesAfterMapping << at;
                    seen.at = at;
                    break;
                }
                case XCB_MAP_NOTIFY: {
                    const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                    Seen& seen = seen_[mapped->window];
                    if (mapped->event == root_ && !seen.mappedAt) seen.mappedAt = seen.at;
                    break;
                }
            }
            std::free(event);
        }
    }

    // The window's ancestor that is a child of the root: the window itself
    // without a window manager, its frame with one.
    quint32 TopLevelOf(quint32 window) {
        for (;;) {
            xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), window), nullptr);
            if (!tree) return XCB_WINDOW_NONE;
            const xcb_window_t parent = tree->parent;
            std::free(tree);
            if (parent == root_) return window;
            window = parent;
        }
    }

    Seen Of(quint32 window) {
        Read();
        return seen_[window];
    }

private:
    Connection connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    std::map<xcb_window_t, Seen> seen_;
};

// fluxbox, from its start until it manages windows to its end.
class WindowManager {
public:
    bool Start() {
        if (!home_.isValid()) return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home_.path());
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start("fluxbox", {});
        if (!process_.waitForStarted()) return false;
        // It is ready once it has announced itself on the root window.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 15000) {
            const QString check = Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            if (check.contains(QStringLiteral("window id"))) {
                QTest::qWait(300);
                return true;
            }
            QTest::qWait(50);
        }
        return false;
    }
    ~WindowManager() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

private:
    QTemporaryDir home_;
    QProcess process_;
};

// The program, started by `file` under the name `name` (argv[0]) with the
// arguments `args`, in which \xNN stands for the byte NN. perl's exec sets
// argv[0] apart from the file and passes bytes that are not UTF-8.
class Program {
public:
    Program(const QString& file, const QString& name, const QStringList& args,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        process_.setProcessEnvironment(environment);
        process_.start("perl", QStringList{"-e",
                                           "my ($file, $name, @args) = @ARGV;"
                                           "exec {$file} $name, map { s/\\\\x([0-9a-f]{2})/chr hex $1/ger } @args;"
                                           "exit 127",
                                           file, name} +
                                   args);
        process_.waitForStarted();
    }
    ~Program() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }

    QProcess& Process() { return process_; }

    // Its visible top-level windows, once there are at least `count`. A
    // search that finds too few is made again, one that xdotool gave up
    // (BadWindow: a window it listed was destroyed before it asked about it)
    // too.
    QList<quint32> Windows(int count = 1, int timeout = 10000) {
        QElapsedTimer clock;
        clock.start();
        QList<quint32> windows;
        while (clock.elapsed() < timeout && process_.state() == QProcess::Running) {
            windows.clear();
            const QString found =
                Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(process_.processId())});
            for (const QString& id : found.split('\n', Qt::SkipEmptyParts)) windows << id.toUInt();
            if (windows.size() >= count) return windows;
            QTest::qWait(50);
        }
        return {};
    }

    // The main window: the one with the calculator's caption, or else the
    // first one found.
    quint32 Window() {
        const QList<quint32> windows = Windows();
        for (quint32 window : windows) {
            if (Strings(window, "_NET_WM_NAME").value(0) == kCaption) return window;
        }
        return windows.value(0);
    }

private:
    QProcess process_;
};

// What the window looks like once it has stopped changing, with the pointer
// away from it.
std::optional<QImage> SettledPixels(quint32 window) {
    QImage last;
    for (int attempt = 0; attempt < 50; ++attempt) {
        QTest::qWait(100);
        const QImage now = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        if (!now.isNull() && now == last) return now;
        last = now;
    }
    return std::nullopt;
}

// The desktop entry's value for `key`.
QString DesktopEntry(const QString& key) {
    QFile file(kDesktopEntry);
    if (!file.open(QIODevice::ReadOnly)) return {};
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(key.toUtf8() + '=')) return QString::fromUtf8(line.mid(key.size() + 1)).trimmed();
    }
    return {};
}

}  // namespace

class ProgramEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void centredOnce_data();
    void centredOnce();
    void taskbar_data();
    void taskbar();
    void errorBoxCaption_data();
    void errorBoxCaption();
    void commandLineIgnored_data();
    void commandLineIgnored();
    void noDisplay();
    void unreachableDisplay_data();
    void unreachableDisplay();

private:
    QTemporaryDir links_;
};

void ProgramEndToEnd::initTestCase() {
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char* tool : {"xdotool", "xwininfo", "xprop", "fluxbox", "perl", "ss"}) {
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(), tool);
    }
    QVERIFY(QFile::exists(kProgram));
    QVERIFY(links_.isValid());
    QVERIFY(QFile::link(kProgram, links_.filePath("MYCALC.EXE")));
}

void ProgramEndToEnd::init() {
    // The pointer waits in a corner, off the window, which comes up centred.
    QVERIFY(Succeeds("xdotool", {"mousemove", "0", "0"}));
}

void ProgramEndToEnd::centredOnce_data() {
    QTest::addColumn<bool>("windowManager");

    struct Row {
        const char* name;
        bool windowManager;
    };
    static const Row rows[] = {
        {"no window manager", false},
        {"fluxbox", true},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.windowManager;
}

// The window, border and title bar included, centred on the desktop to within
// a pixel, where it first appears: no move after it is mapped. A window
// manager's frame is what it says in _NET_FRAME_EXTENTS; without one there
// is no frame.
void ProgramEndToEnd::centredOnce() {
    QFETCH(bool, windowManager);
    WindowManager manager;
    if (windowManager) QVERIFY(manager.Start());
    TopLevels topLevels;
    QVERIFY(topLevels.Ok());

    Program program(kProgram, kProgram, {});
    const quint32 window = program.Window();
    QVERIFY(window);
    QTest::qWait(500);  // time for a late move

    const QRect client = Geometry(window);
    QCOMPARE(client.size(), QSize(485, 288));
    QMargins frame;
    if (windowManager) {
        const QStringList extents = Property(window, "_NET_FRAME_EXTENTS").split(QStringLiteral(", "));
        QCOMPARE(extents.size(), 4);
        frame = QMargins(extents[0].toInt(), extents[2].toInt(), extents[1].toInt(), extents[3].toInt());
        QVERIFY2(frame.top() > 0, "fluxbox gives the window a title bar");
    }
    const QRect outer = client.marginsAdded(frame);
    const quint32 topLevel = topLevels.TopLevelOf(window);
    QVERIFY(topLevel);
    QCOMPARE(Geometry(topLevel), outer);

    const QRect desktop = Geometry({"-root"});
    const double dx = outer.x() + outer.width() / 2.0 - (desktop.x() + desktop.width() / 2.0);
    const double dy = outer.y() + outer.height() / 2.0 - (desktop.y() + desktop.height() / 2.0);
    QVERIFY2(std::abs(dx) <= 1 && std::abs(dy) <= 1,
             qPrintable(QStringLiteral("window with its frame at %1,%2 %3x%4 is off the centre by %5, %6")
                            .arg(outer.x())
                            .arg(outer.y())
                            .arg(outer.width())
                            .arg(outer.height())
                            .arg(dx)
                            .arg(dy)));

    const TopLevels::Seen seen = topLevels.Of(topLevel);
    QVERIFY(seen.mappedAt);
    QCOMPARE(*seen.mappedAt, outer.topLeft());
    QCOMPARE(seen.movesAfterMapping, QList<QPoint>{});

    if (windowManager) {
        // Fixed size, no maximise: the window manager offers neither.
        const QString actions = Property(window, "_NET_WM_ALLOWED_ACTIONS");
        for (const char* offered : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"}) {
            QVERIFY2(actions.contains(QLatin1String(offered)), qPrintable(actions));
        }
        for (const char* refused :
             {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
            QVERIFY2(!actions.contains(QLatin1String(refused)), qPrintable(actions));
        }
    }
}

void ProgramEndToEnd::taskbar_data() {
    QTest::addColumn<QString>("link");   // started; none: the program's file
    QTest::addColumn<QString>("argv0");  // "started": the link or file started
    QTest::addColumn<QString>("title");

    struct Row {
        const char* name;
        const char* link;
        const char* argv0;
        const char* title;
    };
    static const Row rows[] = {
        {"started as ostracalc", "", "started", "ostracalc"},
        {"through a link named MYCALC.EXE", "MYCALC.EXE", "started", "Mycalc"},
        {"with no name: the file's", "MYCALC.EXE", "", "ostracalc"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.link) << QString(row.argv0) << QString(row.title);
}

// A taskbar button's text is the window's icon name, the application title;
// its icon is the one of the desktop entry the window is matched to by its
// WM_CLASS, whatever the name it was started by.
void ProgramEndToEnd::taskbar() {
    QFETCH(QString, link);
    QFETCH(QString, argv0);
    QFETCH(QString, title);
    const QString started = link.isEmpty() ? kProgram : links_.filePath(link);
    Program program(started, argv0 == "started" ? started : argv0, {});
    const quint32 window = program.Window();
    QVERIFY(window);

    const QStringList windowClass = Strings(window, "WM_CLASS");
    QCOMPARE(windowClass.size(), 2);
    QVERIFY(!DesktopEntry("StartupWMClass").isEmpty());
    QCOMPARE(windowClass[1], DesktopEntry("StartupWMClass"));
    QCOMPARE(Strings(window, "_NET_WM_ICON_NAME"), QStringList{title});
    QCOMPARE(Strings(window, "WM_ICON_NAME"), QStringList{title});
    QCOMPARE(Strings(window, "_NET_WM_NAME"), QStringList{kCaption});
    // The entry's icon is the application icon (checked among the desktop files).
    QCOMPARE(DesktopEntry("Icon"), QFileInfo(kDesktopEntry).completeBaseName());
}

void ProgramEndToEnd::errorBoxCaption_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("caption");

    struct Row {
        const char* name;
        QString link;
        QString caption;
    };
    const Row rows[] = {
        {"started as ostracalc", QString(), QStringLiteral("ostracalc")},
        {"through a link named MYCALC.EXE", QStringLiteral("MYCALC.EXE"), QStringLiteral("Mycalc")},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.link << row.caption;
}

// The error box is captioned with the application title, from the name the
// program was started by: a link's name, not its target's.
void ProgramEndToEnd::errorBoxCaption() {
    QFETCH(QString, link);
    QFETCH(QString, caption);
    const QString started = link.isEmpty() ? kProgram : links_.filePath(link);
    Program program(started, started, {});
    const quint32 window = program.Window();
    QVERIFY(window);
    QVERIFY(Succeeds("xdotool", {"windowfocus", "--sync", QString::number(window)}));
    QVERIFY(Succeeds("xdotool", {"key", "--delay", "50", "1", "KP_Divide", "0", "Return"}));

    const QList<quint32> windows = program.Windows(2);
    QCOMPARE(windows.size(), 2);
    QStringList captions;
    for (quint32 shown : windows) captions << Strings(shown, "_NET_WM_NAME").value(0);
    captions.removeOne(kCaption);
    QCOMPARE(captions, QStringList{caption});
}

void ProgramEndToEnd::commandLineIgnored_data() {
    QTest::addColumn<QStringList>("args");

    QStringList many;
    for (int i = 0; i < 10000; ++i) many << QStringLiteral("argument%1").arg(i);

    struct Row {
        const char* name;
        QStringList args;
    };
    const Row rows[] = {
        {"-reverse", {"-reverse"}},
        {"-style windows", {"-style", "windows"}},
        {"-platform offscreen", {"-platform", "offscreen"}},
        {"-display elsewhere", {"-display", ":1234"}},
        {"-geometry", {"-geometry", "200x100+0+0"}},
        {"-qwindowtitle", {"-qwindowtitle", "Other"}},
        {"-name", {"-name", "other"}},
        {"unknown option", {"--frobnicate=yes"}},
        {"10,000 arguments", many},
        {"bytes that are not UTF-8", {"\\xff\\xfe", "-\\xc3(", "\\x80"}},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.args;
}

// The program takes no command line: with any arguments, the window is the
// same as without, in place, caption, class and every pixel.
void ProgramEndToEnd::commandLineIgnored() {
    QFETCH(QStringList, args);
    struct Look {
        QRect geometry;
        QStringList name;
        QStringList windowClass;
        QImage pixels;
    };
    const auto look = [](const QStringList& arguments) -> std::optional<Look> {
        Program program(kProgram, kProgram, arguments);
        const quint32 window = program.Window();
        if (!window) return std::nullopt;
        const std::optional<QImage> pixels = SettledPixels(window);
        if (!pixels) return std::nullopt;
        return Look{Geometry(window), Strings(window, "_NET_WM_NAME"), Strings(window, "WM_CLASS"), *pixels};
    };
    const std::optional<Look> plain = look({});
    QVERIFY(plain);
    const std::optional<Look> given = look(args);
    QVERIFY2(given, "no window of the program appeared");
    QCOMPARE(given->geometry, plain->geometry);
    QCOMPARE(given->name, plain->name);
    QCOMPARE(given->windowClass, plain->windowClass);
    QCOMPARE(given->pixels.size(), plain->pixels.size());
    QVERIFY2(given->pixels == plain->pixels, "the window looks different");
}

// Without a display the program says so and ends. If it suggests serving the
// window some other way (QT_QPA_PLATFORM=...), that way must listen on the
// loopback interface only.
void ProgramEndToEnd::noDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(variable);
    QString message;
    {
        Program program(kProgram, kProgram, {}, environment);
        QVERIFY(program.Process().waitForFinished(30000));
        QCOMPARE(program.Process().exitCode(), 1);
        message = QString::fromUtf8(program.Process().readAllStandardError());
    }
    QVERIFY2(message.contains(QStringLiteral("no display")), qPrintable(message));

    static const QRegularExpression suggested(QStringLiteral("QT_QPA_PLATFORM=([^\\s,;)]+)"));
    for (const auto& match : suggested.globalMatch(message)) {
        // Started as suggested, on a port the system picks.
        QString platform = match.captured(1);
        platform.replace(QRegularExpression(QStringLiteral("port=\\d+")), QStringLiteral("port=0"));
        environment.insert("QT_QPA_PLATFORM", platform);
        Program program(kProgram, kProgram, {}, environment);
        QVERIFY(program.Process().waitForStarted());
        const QString pid = QStringLiteral("pid=%1,").arg(program.Process().processId());
        QStringList listening;
        QElapsedTimer clock;
        clock.start();
        while (listening.isEmpty() && clock.elapsed() < 10000) {
            QTest::qWait(100);
            for (const QString& line : Run("ss", {"-Hltnp"}).split('\n', Qt::SkipEmptyParts)) {
                if (line.contains(pid)) listening << line.simplified().section(' ', 3, 3);
            }
        }
        QVERIFY2(!listening.isEmpty(), qPrintable(platform + " started no server"));
        for (const QString& address : listening) {
            const bool loopback =
                address.startsWith(QLatin1String("127.")) || address.startsWith(QLatin1String("[::1]"));
            QVERIFY2(loopback, qPrintable(QStringLiteral("%1 listens on %2").arg(platform, address)));
        }
    }
}

QTEST_MAIN(ProgramEndToEnd)
// A display that is set but cannot be reached (a stale ssh -X, sudo) gets
// the same message as none, naming the display, and an ordinary exit: not
// Qt's abort, which crash reporters record as a crash.
void ProgramEndToEnd::unreachableDisplay_data() {
    // An X display number nothing answers on.
    QString freeX;
    for (int number = 97; number < 200 && freeX.isEmpty(); ++number) {
        const QByteArray name = ":" + QByteArray::number(number);
        const Connection probe(xcb_connect(name.constData(), nullptr));
        if (xcb_connection_has_error(probe.get())) freeX = QString::fromLatin1(name);
    }
    QVERIFY(!freeX.isEmpty());

    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("named");
    struct Row {
        const char* name;
        QStringList environment;
        QStringList named;
    };
    const QString missingWayland = QStringLiteral("ostracalc-no-compositor");
    const Row rows[] = {
        {"X11 display not running", {"DISPLAY=" + freeX}, {freeX + " (DISPLAY)"}},
        {"Wayland socket missing", {"WAYLAND_DISPLAY=" + missingWayland}, {missingWayland + " (WAYLAND_DISPLAY)"}},
        {"neither reached",
         {"DISPLAY=" + freeX, "WAYLAND_DISPLAY=" + missingWayland},
         {freeX + " (DISPLAY)", missingWayland + " (WAYLAND_DISPLAY)"}},
        {"X11 chosen by the user", {"DISPLAY=" + freeX, "QT_QPA_PLATFORM=xcb"}, {freeX + " (DISPLAY)"}},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.environment << row.named;
}

void ProgramEndToEnd::unreachableDisplay() {
    QFETCH(QStringList, environment);
    QFETCH(QStringList, named);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(variable);
    // No compositor's socket in there.
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    for (const QString& setting : environment) env.insert(setting.section('=', 0, 0), setting.section('=', 1));

    Program program(kProgram, kProgram, {}, env);
    QVERIFY(program.Process().waitForFinished(30000));
    const QString message = QString::fromUtf8(program.Process().readAllStandardError());
    QCOMPARE(program.Process().exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.Process().exitCode(), 1);
    QVERIFY2(message.contains(QStringLiteral("ostracalc: cannot reach the display ")), qPrintable(message));
    for (const QString& display : named) QVERIFY2(message.contains(display), qPrintable(message));
    // The same advice as without a display, and none of Qt's about reinstalling.
    QVERIFY2(message.contains(QStringLiteral("Start it on a desktop")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("einstall")), qPrintable(message));
}

#include "tst_program_e2e.moc"
