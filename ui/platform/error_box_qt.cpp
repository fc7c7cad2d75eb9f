#include "error_box.h"

#include <QMessageBox>

namespace ostracalc::platform {

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, &owner);
    // The text is not for selecting: a selectable label takes the focus on a
    // click, and Orca (from 49 on) does not read a label that can take the
    // focus when the box opens, so it said "alert" and "OK" but not the text.
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.exec();
    return BoxLoop::Qt;
}

}  // namespace ostracalc::platform
