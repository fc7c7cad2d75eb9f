#pragma once

class QString;
class QWidget;

namespace ostracalc::platform {

// Whose event loop ran while the error box was open.
enum class BoxLoop {
    Qt,      // Qt's: the application's event filters saw every key of it
    System,  // the system's own, past the event filters: keys pressed in the box went unseen
};

// The platform's error box: the error icon, `text`, OK alone, captioned
// `caption`, modal to `owner`; returns once it has been closed. On Windows the
// system's message box, elsewhere Qt's.
BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text);

}  // namespace ostracalc::platform
