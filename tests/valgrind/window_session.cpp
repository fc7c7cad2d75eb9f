// A scripted session with the calculator's window, for memcheck: the program's
// start (its start-up steps, the form), a few hundred mouse clicks and key
// releases through the application, a division by zero whose box is closed
// with Enter, then the window closed and the program ended as a user ends it.
// Exits non-zero if the window did not show what the session expects, so a
// session that went astray cannot pass as leak-free.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "Unit1.h"
#include "program_start.h"
#include "us_keys.h"

namespace {

using namespace ostracalc::us_keys;

class Session {
public:
    explicit Session(ostracalc::TForm1& form) : form_(form) {}

    // Runs the whole session inside the event loop; true if every check held.
    bool Run() {
        Type(kAltH);
        TypeAll({&kDigits[1], &kDigits[2], &kKeypadPlus, &kDigits[3], &kEnter});
        Expect("12 + 3 in Hex", "15");

        // Rounds of mouse and keyboard work over every display type and size.
        static const char* const kSizes[] = {"RadioButtonQWord", "RadioButtonDWord", "RadioButtonWord",
                                             "RadioButtonByte"};
        static const char* const kButtons[] = {"BitBtn7", "BitBtnPlus", "BitBtn1",         "BitBtnA",    "BitBtnROL",
                                               "BitBtn3", "BitBtnEq",   "BitBtnXOR",       "BitBtn5",    "BitBtnMod",
                                               "BitBtn2", "BitBtnEq",   "BitBtnBackspace", "BitBtnClear"};
        for (int round = 0; round < 12; ++round) {
            Click(kSizes[round % 4]);
            for (const char* name : kButtons) Click(name);
            Type(round % 2 ? kAltD : kAltB);
            TypeAll({&kDigits[round % 10], &kLetterB, &kLetterF, &kKeypadMultiply, &kDigits[(round + 3) % 10],
                     &kKeypadMinus, &kDigits[1], &kEnter, &kBackspace, &kEscape});
            Type(kAltO);
            TypeAll({&kDigits[4], &kDigits[2], &kKeypadPlus, &kDigits[7], &kEnter});
            Type(kAltH);
        }
        // The last round: Olp "42" reads as 4 * 16 + 2 = 66, + 7 = 73, shown in Hex.
        Expect("after the rounds", "49");

        // Division by zero: the box opens inside the handler; Enter closes it.
        Type(kEscape);
        TypeAll({&kDigits[8], &kKeypadDivide, &kDigits[0]});
        bool boxSeen = false;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            boxSeen = box->text() == QStringLiteral("Division by zero.");
            closer.stop();
            Type(kEnter, box);
        });
        closer.start();
        Type(kEnter);
        ok_ = ok_ && boxSeen;
        if (!boxSeen) std::fprintf(stderr, "session: no error box for 8 / 0\n");
        Expect("after the error box", "0");
        TypeAll({&kDigits[2], &kEnter});
        Expect("after the division by 2", "4");
        return ok_;
    }

private:
    QWidget* Target() const {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : &form_;
    }

    // Press then release, each through the application to the focused control.
    // Alt shortcuts go through Qt Test, which offers the press to the shortcut
    // map first, as the platform does.
    void Type(const Key& key, QWidget* to = nullptr) {
        if (key.modifiers.testFlag(Qt::AltModifier)) {
            QTest::keyClick(to ? to : Target(), Qt::Key(key.qtKey), key.modifiers);
            return;
        }
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event = MakeEvent(type, key);
            QCoreApplication::sendEvent(to ? to : Target(), &event);
        }
    }
    void TypeAll(std::initializer_list<const Key*> keys) {
        for (const Key* key : keys) Type(*key);
    }

    void Click(const char* name) {
        auto* control = form_.findChild<QWidget*>(QString::fromLatin1(name));
        if (!control) {
            std::fprintf(stderr, "session: no control %s\n", name);
            ok_ = false;
            return;
        }
        QTest::mouseClick(control, Qt::LeftButton);
    }

    void Expect(const char* when, const char* text) {
        const QString shown = form_.findChild<QLineEdit*>(QStringLiteral("EditNumbers"))->text();
        if (shown != QString::fromLatin1(text)) {
            std::fprintf(stderr, "session: %s the display shows \"%s\", not \"%s\"\n", when, qPrintable(shown), text);
            ok_ = false;
        }
    }

    ostracalc::TForm1& form_;
    bool ok_ = true;
};

}  // namespace

int main(int argc, char* argv[]) {
    // The program's own start.
    ostracalc::PrepareEnvironment();
    QApplication app(argc, argv);
    ostracalc::SetUpApplication();
    ostracalc::TForm1 form;
    form.show();

    bool ok = false;
    QTimer::singleShot(0, &form, [&] {
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "session: the window did not become active\n");
        ok = Session(form).Run();
        form.close();  // the last window: the event loop ends, as when the user closes it
    });
    const int code = app.exec();
    std::fprintf(stderr, "session: %s, event loop ended with %d\n", ok ? "as expected" : "FAILED", code);
    return ok && code == 0 ? 0 : 1;
}
