#include "accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>
#include <array>
#include <utility>

namespace ostracalc {
namespace {

QAccessibleInterface* GroupingFrame(const QString& className, QObject* object) {
    // Only an object whose nearest class with an interface of its own is
    // QFrame: Qt's factory, tried after this one, serves QLabel and the other
    // frames before the walk up their classes reaches QFrame.
    if (className != QLatin1String("QFrame") || !object || !object->isWidgetType()) return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

QString SpokenName(QWidget& control) {
    const QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&control);
    return iface ? iface->text(QAccessible::Name) : QString();
}

}  // namespace

void ReportFramesAsGroupings() { QAccessible::installFactory(&GroupingFrame); }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

// A polite announcement (AT-SPI's announcement event, UI Automation's
// notification), from the control it concerns.
class Announcer::Speaker {
public:
    // Orca 48 (with Qt 6.8 on Debian 13) does not read out a change of the
    // focused display line itself ("lack of cause"): it is said here too.
    static constexpr bool kFocusedLineReadOut = false;

    explicit Speaker(QWidget&) {}
    void Say(QWidget& source, const QString& text) {
        QAccessibleAnnouncementEvent event(&source, text);
        event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&event);
    }
};

#else

// Before Qt 6.8 there are no announcements. Orca 43 speaks a notification
// that shows, wherever the focus is ("notification 00015."); a name or
// description change it speaks only on the focused object, and Qt 6.4 sends
// those with the object where the new text belongs, which Orca cannot say.
// So each text is the name of a notification of its own, reported shown: an
// object outside the window's tree, under the window, never drawn. The
// screen reader reads the name when it gets to the event, which can be after
// the next ones: a few notifications take turns, each keeping its text until
// its turn comes again.
class Announcer::Speaker {
public:
    // Orca 43 (with Qt 6.4 on Debian 12) reads out the focused display
    // line's change after Return itself, taking it for the key's doing.
    static constexpr bool kFocusedLineReadOut = true;

    explicit Speaker(QWidget& form) {
        for (QAccessible::Id& id : notes_) id = QAccessible::registerAccessibleInterface(new Note(form));
    }
    ~Speaker() {
        for (const QAccessible::Id id : notes_) QAccessible::deleteAccessibleInterface(id);
    }
    Speaker(const Speaker&) = delete;
    Speaker& operator=(const Speaker&) = delete;

    void Say(QWidget&, const QString& text) {
        auto* note = static_cast<Note*>(QAccessible::accessibleInterface(notes_[next_]));
        next_ = (next_ + 1) % notes_.size();
        note->SetName(text);
        QAccessibleEvent shown(note, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

private:
    class Note : public QAccessibleInterface {
    public:
        explicit Note(QWidget& form) : form_(form) {}
        void SetName(const QString& name) { name_ = name; }

        bool isValid() const override { return true; }
        QObject* object() const override { return nullptr; }
        QWindow* window() const override { return form_.windowHandle(); }
        QAccessibleInterface* childAt(int, int) const override { return nullptr; }
        QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(&form_); }
        QAccessibleInterface* child(int) const override { return nullptr; }
        int childCount() const override { return 0; }
        int indexOfChild(const QAccessibleInterface*) const override { return -1; }
        QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? name_ : QString(); }
        void setText(QAccessible::Text, const QString&) override {}
        QRect rect() const override { return {}; }
        QAccessible::Role role() const override { return QAccessible::Notification; }
        QAccessible::State state() const override { return {}; }

    private:
        QWidget& form_;
        QString name_;
    };

    std::array<QAccessible::Id, 8> notes_{};
    std::size_t next_ = 0;
};

#endif

Announcer::Announcer(QWidget& form, QLineEdit& display)
    : form_(form), display_(display), speaker_(std::make_unique<Speaker>(form)) {}

Announcer::~Announcer() = default;

Announcer::UserAction::UserAction(Announcer& announcer) : announcer_(announcer) { ++announcer_.depth_; }

Announcer::UserAction::~UserAction() {
    if (--announcer_.depth_ == 0) announcer_.Flush();
}

void Announcer::DisplayShown() {
    displayShown_ = true;
    if (depth_ == 0) Flush();
}

void Announcer::Selected(const QGroupBox& group) {
    for (QAbstractButton* item : group.findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly)) {
        if (item->isChecked() && !selected_.contains(item)) selected_.append(item);
    }
    if (depth_ == 0) Flush();
}

void Announcer::Flush() {
    const QList<QPointer<QAbstractButton>> selected = std::exchange(selected_, {});
    const bool displayShown = std::exchange(displayShown_, false);
    if (!form_.isActiveWindow()) return;
    const QWidget* focus = QApplication::focusWidget();
    bool switched = false;
    for (QAbstractButton* item : selected) {
        // An item the same action selected and then left (Olp takes back a data size) is not said.
        if (!item || !item->isChecked()) continue;
        switched = true;
        if (item != focus) speaker_->Say(*item, SpokenName(*item));
    }
    const bool readOut = Speaker::kFocusedLineReadOut && focus == &display_ && !switched;
    if (displayShown && !readOut) speaker_->Say(display_, display_.text());
}

}  // namespace ostracalc
