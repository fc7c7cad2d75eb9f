// The reference for the key benchmark (bench/key_latency.sh): the start-up
// floor's widgets (bare_widgets.h) and the least a Qt program does to show
// the same change for the keys timed, in the display types they are timed in
// (Dec and Hex). The window itself has the keyboard focus and reads the keys
// in its own key handlers: no event filter, no shortcut map, no keyboard map.
//   Release of 0-9, A-F: the digit appended to the entry, the value shown.
//   Release of keypad + : the value kept, the next digit starts a new entry.
//   Release of Return   : the sum shown.
//   Release of Escape   : "0".
//   Press of Alt+H, Alt+D: Hex or Dec checked, the value shown in it, the
//   letter buttons enabled in Hex and greyed in Dec.
// The calculator's window gets the same pixels from the same keys.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "bare_widgets.h"

namespace {

constexpr int kHex = 1, kDec = 2;

class KeyFloor : public QWidget {
public:
    KeyFloor() {
        setWindowTitle(QStringLiteral("Bare key window"));
        widgets_ = bare::Build(*this, kDec);
        for (QPushButton* letter : widgets_.letters) letter->setEnabled(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_H || event->key() == Qt::Key_D)) {
            const int type = event->key() == Qt::Key_H ? kHex : kDec;
            if (type != type_) {
                type_ = type;
                widgets_.types[type]->setChecked(true);
                for (QPushButton* letter : widgets_.letters) letter->setEnabled(type == kHex);
                newEntry_ = true;
                Show();
            }
            return;
        }
        QWidget::keyPressEvent(event);
    }

    void keyReleaseEvent(QKeyEvent* event) override {
        if (event->isAutoRepeat() || (event->modifiers() & Qt::AltModifier)) return;
        const int key = event->key();
        const int base = type_ == kHex ? 16 : 10;
        const int digit = key >= Qt::Key_0 && key <= Qt::Key_9   ? key - Qt::Key_0
                          : key >= Qt::Key_A && key <= Qt::Key_F ? key - Qt::Key_A + 10
                                                                 : -1;
        if (digit >= 0 && digit < base) {
            if (newEntry_) {
                value_ = 0;
                newEntry_ = false;
            }
            value_ = value_ * base + digit;
            Show();
        } else if (key == Qt::Key_Plus) {
            stored_ = value_;
            newEntry_ = true;
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            value_ += stored_;
            stored_ = 0;
            newEntry_ = true;
            Show();
        } else if (key == Qt::Key_Escape) {
            value_ = stored_ = 0;
            newEntry_ = false;
            Show();
        }
    }

private:
    void Show() { widgets_.edit->setText(QString::number(value_, type_ == kHex ? 16 : 10).toUpper()); }

    bare::Widgets widgets_;
    int type_ = kDec;
    qint64 value_ = 0;
    qint64 stored_ = 0;
    bool newEntry_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    KeyFloor window;
    window.show();
    window.setFocus();
    return app.exec();
}
