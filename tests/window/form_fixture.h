#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>
#ifdef Q_OS_WIN
#include "system_message_box.h"
#endif

#include "Unit1.h"

namespace ostracalc::test {

// A shown, active main window and short ways to reach its controls by name.
class FormFixture {
public:
    FormFixture() : form_(std::make_unique<TForm1>()) {
        form_->show();
        form_->activateWindow();
        active_ = QTest::qWaitForWindowActive(form_.get());
    }

    bool Active() const { return active_; }
    TForm1& Form() { return *form_; }
    const CalcState& State() const { return form_->Calc().State(); }

    template <typename T = QWidget>
    T* Find(const QString& name) const {
        return form_->findChild<T*>(name);
    }
    QString Display() const { return Find<QLineEdit>("EditNumbers")->text(); }
    QString FocusName() const {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // The control that has the focus whenever the window is active.
    QString WindowFocusName() const {
        const QWidget* focus = form_->focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // A mouse click in the middle of the control, as a user makes it.
    void Click(const QString& name) {
        QWidget* control = Find(name);
        QVERIFY2(control, qPrintable(name));
        QTest::mouseClick(control, Qt::LeftButton);
    }
    void Clicks(const QStringList& names) {
        for (const QString& name : names) Click(name);
    }
    // Press and release on the focused control, delivered through the application.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    void ChooseDataType(const QString& item) { Click(item); }

private:
    std::unique_ptr<TForm1> form_;
    bool active_ = false;
};

// Watches for modal message boxes while it lives: records what each one shows
// and closes it with its OK button, as a user would. On Windows the error box
// is the system's (its own event loop runs this watcher's timer too).
class MessageBoxCloser {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        bool applicationModal = false;
        const QWidget* parent = nullptr;
    };

    MessageBoxCloser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
#ifdef Q_OS_WIN
            if (CloseSystemBox()) return;
#endif
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            seen_.push_back({box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                             box->windowModality() == Qt::ApplicationModal, box->parentWidget()});
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        });
        timer_.start(5);
    }

    const QList<Seen>& Boxes() const { return seen_; }

private:
#ifdef Q_OS_WIN
    // The system's message box of this thread, read with Win32 calls.
    bool CloseSystemBox() {
        const HWND box = SystemMessageBox();
        if (!box) {
            closing_ = nullptr;  // a later box may get the same handle
            return false;
        }
        if (box == closing_) return true;  // closing already
        closing_ = box;
        Seen seen;
        seen.title = WindowText(box);
        seen.text = SystemMessageBoxText(box);
        seen.icon = ShowsErrorIcon(box) ? QMessageBox::Critical : QMessageBox::NoIcon;
        if (GetDlgItem(box, IDOK)) seen.buttons |= QMessageBox::Ok;
        if (GetDlgItem(box, IDCANCEL)) seen.buttons |= QMessageBox::Cancel;
        const HWND owner = GetWindow(box, GW_OWNER);
        seen.applicationModal = owner && !IsWindowEnabled(owner);
        seen.parent = QWidget::find(reinterpret_cast<WId>(owner));
        seen_.push_back(seen);
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return true;
    }
    HWND closing_ = nullptr;
#endif

    QTimer timer_;
    QList<Seen> seen_;
};

}  // namespace ostracalc::test
