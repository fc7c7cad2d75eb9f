#pragma once

// Counts the message boxes the program shows while a test types into it.

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

namespace ostracalc::test {

// Installed as an application event filter: once the first box shown has
// the keyboard, runs onFirstBoxActive (which types the keys that close it).
// Any later box is a fault, closed at once only so that the run ends, and so
// is a first one still open 10 s later.
class BoxWatcher : public QObject {
public:
    int shown = 0;
    QString firstText;
    bool firstStayedOpen = false;
    std::function<void()> onFirstBoxActive;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!box || event->type() != QEvent::Show) return false;
        if (++shown == 1) {
            firstText = box->text();
            WhenActive(box);
        } else {
            QTimer::singleShot(0, box, &QDialog::reject);
        }
        return false;
    }

private:
    void WhenActive(QMessageBox* box) {
        QPointer<QMessageBox> guard(box);
        QTimer::singleShot(20, this, [this, guard] {
            if (!guard) return;
            if (!guard->isActiveWindow()) return WhenActive(guard.data());
            if (onFirstBoxActive) onFirstBoxActive();
            QTimer::singleShot(10000, guard.data(), [this, guard] {
                firstStayedOpen = true;
                guard->reject();
            });
        });
    }
};

}  // namespace ostracalc::test
