#pragma once

#include <QList>
#include <QPointer>
#include <memory>

class QAbstractButton;
class QGroupBox;
class QLineEdit;
class QString;
class QWidget;

namespace ostracalc {

// From this call on, a plain QFrame reports as a grouping (a "panel" over
// AT-SPI), under its own name. Qt gives it the role of a window's frame, and
// Orca takes a frame that holds the focus for a window: one never active, so
// it dropped every focus change inside it, and said "Keypad frame." whenever
// the focus came back to the button panel. Called before the first frame is
// built: an object keeps the interface it was first given.
void ReportFramesAsGroupings();

// Tells a screen reader what a user's action changed away from the focus:
// the display line's new text, and a radio group's new selection. A screen
// reader speaks the changes of the control that has the focus, and drops a
// text change elsewhere (Orca: "for lack of cause"); the focus mostly stays
// on the button panel while the display line changes.
//
// Nothing is said twice: not an item that has the focus (the screen reader
// says it), and, before Qt 6.8, not the display line's text where the focus
// is on the line and no selection changed (Orca 43 reads out the focused
// line's change after a key it saw edit it, Return for "="; a display type
// chosen by shortcut it does not tie to the line; Orca 48, with Qt 6.8, reads
// out neither). Nothing is said while the window is not the active one, so
// not at the form's start.
class Announcer {
public:
    Announcer(QWidget& form, QLineEdit& display);
    ~Announcer();
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;

    // One action of the user's, while it lives: what it changed is said once,
    // when the outermost one ends. (A handler can show the display line more
    // than once and run other handlers; the last text counts.)
    class UserAction {
    public:
        explicit UserAction(Announcer& announcer);
        ~UserAction();
        UserAction(const UserAction&) = delete;
        UserAction& operator=(const UserAction&) = delete;

    private:
        Announcer& announcer_;
    };

    // The display line was written. (Outside a user action, said at once.)
    void DisplayShown();
    // The group's selection changed: its checked item is said.
    void Selected(const QGroupBox& group);

private:
    class Speaker;
    void Flush();

    QWidget& form_;
    QLineEdit& display_;
    std::unique_ptr<Speaker> speaker_;
    int depth_ = 0;
    bool displayShown_ = false;
    QList<QPointer<QAbstractButton>> selected_;
};

}  // namespace ostracalc
