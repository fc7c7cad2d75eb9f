// A scripted session with the calculator's window, for memcheck: the program's
// start (application, auto-repeat request, icons, the form), a few hundred mouse
// clicks and key releases through the application, a division by zero whose
// box is closed with Enter, then the window closed and the program ended as a
// user ends it. Exits non-zero if the window did not show what the session
// expects, so a session that went astray cannot pass as leak-free.
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "Unit1.h"
#include "key_routing.h"

namespace {

// A key as a standard X11 keyboard map (evdev codes, "us") reports it; on
// other platforms only the Qt key counts.
struct Key {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    quint32 keysym;
    const char* text;
};
constexpr Key kDigits[10] = {
    {Qt::Key_0, Qt::NoModifier, 19, 0x30, "0"}, {Qt::Key_1, Qt::NoModifier, 10, 0x31, "1"},
    {Qt::Key_2, Qt::NoModifier, 11, 0x32, "2"}, {Qt::Key_3, Qt::NoModifier, 12, 0x33, "3"},
    {Qt::Key_4, Qt::NoModifier, 13, 0x34, "4"}, {Qt::Key_5, Qt::NoModifier, 14, 0x35, "5"},
    {Qt::Key_6, Qt::NoModifier, 15, 0x36, "6"}, {Qt::Key_7, Qt::NoModifier, 16, 0x37, "7"},
    {Qt::Key_8, Qt::NoModifier, 17, 0x38, "8"}, {Qt::Key_9, Qt::NoModifier, 18, 0x39, "9"},
};
constexpr Key kLetterB{Qt::Key_B, Qt::NoModifier, 56, 0x62, "b"};
constexpr Key kLetterF{Qt::Key_F, Qt::ShiftModifier, 41, 0x46, "F"};
constexpr Key kEnter{Qt::Key_Return, Qt::NoModifier, 36, 0xff0d, "\r"};
constexpr Key kEscape{Qt::Key_Escape, Qt::NoModifier, 9, 0xff1b, "\x1b"};
constexpr Key kBackspace{Qt::Key_Backspace, Qt::NoModifier, 22, 0xff08, "\b"};
constexpr Key kKeypadPlus{Qt::Key_Plus, Qt::KeypadModifier, 86, 0xffab, "+"};
constexpr Key kKeypadMinus{Qt::Key_Minus, Qt::KeypadModifier, 82, 0xffad, "-"};
constexpr Key kKeypadMultiply{Qt::Key_Asterisk, Qt::KeypadModifier, 63, 0xffaa, "*"};
constexpr Key kKeypadDivide{Qt::Key_Slash, Qt::KeypadModifier, 106, 0xffaf, "/"};
constexpr Key kAltH{Qt::Key_H, Qt::AltModifier, 43, 0x68, "h"};
constexpr Key kAltD{Qt::Key_D, Qt::AltModifier, 40, 0x64, "d"};
constexpr Key kAltB{Qt::Key_B, Qt::AltModifier, 56, 0x62, "b"};
constexpr Key kAltO{Qt::Key_O, Qt::AltModifier, 32, 0x6f, "o"};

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
        static const char* const kButtons[] = {"BitBtn7", "BitBtnPlus", "BitBtn1", "BitBtnA", "BitBtnROL",
                                               "BitBtn3", "BitBtnEq", "BitBtnXOR", "BitBtn5", "BitBtnMod",
                                               "BitBtn2", "BitBtnEq", "BitBtnBackspace", "BitBtnClear"};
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
            QKeyEvent event(type, key.qtKey, key.modifiers, key.scanCode, key.keysym, 0,
                            QString::fromLatin1(key.text));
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
    // The program's own start, as ui/main.cpp makes it.
    qputenv("QT_IM_MODULE", "none");
    QApplication app(argc, argv);
    ostracalc::RequestDetectableAutoRepeat();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/mainicon.xpm")));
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
