/*
 * Runs Qt's own message box in a nested event loop and returns once it closes.
 */
#include "error_box.h"

#include <QMessageBox>

namespace ostracalc::platform {

BoxLoop ShowErrorBox(QWidget& owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, &owner);
    box.exec();
    return BoxLoop::Qt;
}

}  // namespace ostracalc::platform
