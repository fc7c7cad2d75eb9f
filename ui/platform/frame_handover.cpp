#include "frame_handover.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace ostracalc::platform {

namespace {

// Once the window has painted nothing for a moment after a frame, begins and
// ends a paint of the whole window without painting: the X11 backing store
// waits for the server there if the server may still be reading pixels, and
// knows from then on that it is not. (Not when the event loop is first about
// to wait: a key's frames can come in more than one pass of the loop, and a
// wait between them would hold up the next.)
class FrameHandover : public QObject {
public:
    explicit FrameHandover(QWidget& window) : QObject(&window), window_(window) {
        quiet_.setSingleShot(true);
        quiet_.setInterval(kQuietMs);
        connect(&quiet_, &QTimer::timeout, this, &FrameHandover::HandOver);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each update request paints and flushes a frame.
        if (event->type() == QEvent::UpdateRequest) quiet_.start();
        return QObject::eventFilter(watched, event);
    }

private:
    // Less than the time between two keys of the fastest typist.
    static constexpr int kQuietMs = 10;

    void HandOver() {
        QBackingStore* store = window_.backingStore();
        const QWindow* native = window_.windowHandle();
        // Before the window's first expose the store has no pixels yet. A
        // store with an alpha channel is cleared where a paint begins, so it
        // is left as it is (an opaque window has none).
        if (!store || !native || !store->paintDevice() || native->format().hasAlpha()) return;
        store->beginPaint(QRegion(QRect(QPoint(), store->size())));
        store->endPaint();
    }

    QWidget& window_;
    QTimer quiet_;
};

}  // namespace

void HandOverFramesWhenIdle(QWidget& window) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    new FrameHandover(window);
}

}  // namespace ostracalc::platform
