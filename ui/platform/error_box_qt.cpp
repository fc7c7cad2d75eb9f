#include "error_box.h"

#include <QMessageBox>

namespace ostracalc::platform {

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, &owner);
    // The text is not for selecting: a selectable label can take the focus
    // on a click, and Orca 51 leaves such a label out of what it reads when
    // the box opens: it said "alert" and "OK" but not the text.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.exec();
    return BoxLoop::Qt;
}

}  // namespace ostracalc::platform
