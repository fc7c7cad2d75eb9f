// On X11 the window's frames are handed to the X server while the program
// waits for input, so that the next key's paint does not first wait for the
// server. Another client holds the server (a server grab) while the display
// line is repainted: a paint that waits for the server cannot end before the
// grab does, which a watchdog ends after a while.
#include <xcb/xcb.h>

#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "form_fixture.h"

namespace ostracalc::test {
namespace {

// The X server held by a connection of its own, until Release() or, at the
// latest, until `patience` has passed (the watchdog).
class ServerGrab {
public:
    explicit ServerGrab(std::chrono::milliseconds patience) : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) return;
        xcb_grab_server(connection_);
        // Once the reply has come the grab holds.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        grabbed_ = held_ = true;
        watchdog_ = std::thread([this, patience] {
            std::unique_lock lock(mutex_);
            if (!released_.wait_for(lock, patience, [this] { return !held_; })) {
                releasedByWatchdog_ = true;
                Ungrab();
            }
        });
    }
    ~ServerGrab() {
        Release();
        if (watchdog_.joinable()) watchdog_.join();
        xcb_disconnect(connection_);
    }

    bool Grabbed() const { return grabbed_; }
    // Ends the grab; whether the watchdog had ended it already.
    bool Release() {
        bool byWatchdog;
        {
            std::lock_guard lock(mutex_);
            if (held_) Ungrab();
            byWatchdog = releasedByWatchdog_;
        }
        released_.notify_all();
        return byWatchdog;
    }

private:
    void Ungrab() {
        xcb_ungrab_server(connection_);
        xcb_flush(connection_);
        held_ = false;
    }

    xcb_connection_t* connection_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::thread watchdog_;
    bool grabbed_ = false;
    bool held_ = false;
    bool releasedByWatchdog_ = false;
};

}  // namespace

class FrameHandover : public QObject {
    Q_OBJECT

private slots:
    void repaintWhileServerHeld_data();
    void repaintWhileServerHeld();
};

void FrameHandover::repaintWhileServerHeld_data() {
    QTest::addColumn<bool>("idleBefore");
    QTest::addColumn<bool>("waits");
    // Straight after a frame, before the event loop has waited: Qt waits for
    // the server, as it must (and this shows that the test sees a wait).
    QTest::newRow("straight after a frame") << false << true;
    QTest::newRow("after the program went idle") << true << false;
}

void FrameHandover::repaintWhileServerHeld() {
    QFETCH(bool, idleBefore);
    QFETCH(bool, waits);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) QSKIP("X11 only");
    FormFixture form;
    QVERIFY(form.Active());
    auto* line = form.Find<QLineEdit>("EditNumbers");
    QVERIFY(line);
    QTest::qWait(200);  // the first frames painted and handed over

    // A frame of the display line, as after a key.
    line->setText(QStringLiteral("5"));
    line->repaint();
    if (idleBefore) QTest::qWait(100);

    ServerGrab grab(std::chrono::milliseconds(2000));
    QVERIFY(grab.Grabbed());
    line->setText(QStringLiteral("6"));
    line->repaint();
    const bool waited = grab.Release();
    QCOMPARE(waited, waits);

    // What was painted while the server was held reaches the screen.
    QTest::qWait(100);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(form.Form().winId()).toImage();
    const QImage painted = form.Form().grab().toImage().convertToFormat(shown.format());
    QCOMPARE(shown, painted);
}

}  // namespace ostracalc::test

QTEST_MAIN(ostracalc::test::FrameHandover)
#include "tst_frame_handover.moc"
