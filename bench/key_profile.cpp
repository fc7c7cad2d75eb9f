// Loaded with LD_PRELOAD into a Qt 6 program running under callgrind
// (bench/key_profile.sh): counts only what the program does for one key,
// from the X event of the key to the end of the frame it draws.
//
//   OSTRACALC_PROFILE_KEY="press|release KEYCODE [SKIP]"
//
// The first SKIP keys of that kind (default 0) are not counted: the first
// key of a kind finds caches cold (glyphs, the keyboard map) that a typist's
// later keys find warm.
//
// Collection (started off with --collect-atstart=no) is switched on when the
// program's main thread takes the key's event from the X connection (the
// application's native event filter, which Qt calls first for every event),
// and off when the event loop is about to wait again after the top-level
// widget's update request (paint and flush) has been handled; the loop's
// last pass before it sleeps is in the figures. A key that draws nothing
// runs to the loop's first wait. Every key of that kind is counted; the
// runner divides by their number, which this prints on exit.
#include <valgrind/callgrind.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QMap>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The first bytes of an xcb key event (xcb_key_press_event_t).
struct XcbKeyEvent {
    quint8 responseType;
    quint8 detail;  // the keycode
};
constexpr quint8 kXcbKeyPress = 2, kXcbKeyRelease = 3;

// With OSTRACALC_PROFILE_COUNT=LABEL (a run without callgrind): how many
// events the application's event filters were handed while a key was
// counted, by Qt's event type, printed after each key with LABEL. Its filter
// is installed last, so Qt hands it each event first: it sees every event the
// others see.
class EventCounter final : public QObject {
public:
    EventCounter(QObject* parent, const char* label) : QObject(parent), label_(label) {}
    bool on = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (on) ++counts_[int(event->type())];
        return false;
    }
    void Report(int key) {
        std::fprintf(stderr, "key_profile: %s key %d:", label_.constData(), key);
        for (auto it = counts_.cbegin(); it != counts_.cend(); ++it)
            std::fprintf(stderr, " %d=%d", it.key(), it.value());
        std::fprintf(stderr, "\n");
        counts_.clear();
    }

private:
    QByteArray label_;
    QMap<int, int> counts_;
};

class KeyProfile final : public QObject, public QAbstractNativeEventFilter {
public:
    KeyProfile(quint8 type, quint8 keycode, int skip) : QObject(qApp), type_(type), keycode_(keycode), skip_(skip) {}
    ~KeyProfile() override { std::fprintf(stderr, "key_profile: %d keys counted\n", keys_); }

    void Start() {
        if (const char* label = std::getenv("OSTRACALC_PROFILE_COUNT")) {
            counter_ = new EventCounter(this, label);
            qApp->installEventFilter(counter_);
        }
        qApp->installNativeEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { AboutToBlock(); });
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (on_ || eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const XcbKeyEvent*>(message);
        if ((event->responseType & 0x7f) != type_ || event->detail != keycode_) return false;
        if (skip_ > 0) {
            --skip_;
            return false;
        }
        on_ = true;
        updated_ = false;
        ++keys_;
        if (counter_) counter_->on = true;
        CALLGRIND_TOGGLE_COLLECT;
        return false;
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (on_ && event->type() == QEvent::UpdateRequest) updated_ = true;
        return false;
    }

private:
    void AboutToBlock() {
        WatchTopLevels();
        if (!on_) return;
        // The key's own pass has ended; the frame follows in a later one
        // unless it was drawn already.
        if (!updated_ && passes_++ < 8) return;
        CALLGRIND_TOGGLE_COLLECT;
        if (counter_) {
            counter_->on = false;
            counter_->Report(keys_);
        }
        on_ = false;
        passes_ = 0;
    }

    // Update requests go to a top-level widget; only those are watched, so
    // that no filter runs for the events of other objects.
    void WatchTopLevels() {
        if (watching_) return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            w->installEventFilter(this);
            watching_ = true;
        }
    }

    quint8 type_, keycode_;
    int skip_;
    bool on_ = false;
    bool updated_ = false;
    bool watching_ = false;
    int passes_ = 0;
    int keys_ = 0;
    EventCounter* counter_ = nullptr;
};

void StartKeyProfile() {
    const char* key = std::getenv("OSTRACALC_PROFILE_KEY");
    char kind[16] = {};
    unsigned keycode = 0;
    int skip = 0;
    if (!key || std::sscanf(key, "%15s %u %d", kind, &keycode, &skip) < 2 || keycode > 255) {
        std::fprintf(stderr, "key_profile: OSTRACALC_PROFILE_KEY=\"press|release KEYCODE [SKIP]\" expected\n");
        return;
    }
    const quint8 type = std::strcmp(kind, "press") == 0 ? kXcbKeyPress : kXcbKeyRelease;
    auto* profile = new KeyProfile(type, quint8(keycode), skip);
    // Once the event loop runs: the platform's connection and the event
    // dispatcher exist by then.
    QTimer::singleShot(0, profile, [profile] { profile->Start(); });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartKeyProfile)
