/*
 * Answers requests for a fixed set of message box and dialog button icons from a hash that fills
 * on demand, and passes the others to the base style each time.
 */
#include "shared_icon_style.h"

namespace ostracalc {

namespace {

// The message box's icons and the dialog buttons' (OK, Cancel, Yes, No, ...):
// the same picture for every widget, whatever its layout direction.
bool SameForEveryWidget(QStyle::StandardPixmap picture) {
    switch (picture) {
        case QStyle::SP_MessageBoxInformation:
        case QStyle::SP_MessageBoxWarning:
        case QStyle::SP_MessageBoxCritical:
        case QStyle::SP_MessageBoxQuestion:
        case QStyle::SP_DialogOkButton:
        case QStyle::SP_DialogCancelButton:
        case QStyle::SP_DialogHelpButton:
        case QStyle::SP_DialogOpenButton:
        case QStyle::SP_DialogSaveButton:
        case QStyle::SP_DialogCloseButton:
        case QStyle::SP_DialogApplyButton:
        case QStyle::SP_DialogResetButton:
        case QStyle::SP_DialogDiscardButton:
        case QStyle::SP_DialogYesButton:
        case QStyle::SP_DialogNoButton:
        case QStyle::SP_DialogYesToAllButton:
        case QStyle::SP_DialogNoToAllButton:
        case QStyle::SP_DialogSaveAllButton:
        case QStyle::SP_DialogAbortButton:
        case QStyle::SP_DialogRetryButton:
        case QStyle::SP_DialogIgnoreButton: return true;
        // A picture that depends on the widget must stay out of the list above, or the first
        // widget's version would be given to all later ones.
        default: return false;
    }
}

}  // namespace

QIcon SharedIconStyle::standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const {
    // An option may alter the icon the base style makes, so a call that brings one neither reads
    // nor fills the hash.
    if (option || !SameForEveryWidget(picture)) return QProxyStyle::standardIcon(picture, option, widget);
    auto kept = icons_.constFind(picture);
    // The first SP_DialogOkButton request stores the base style's icon; the second finds it and
    // skips the base.
    if (kept == icons_.cend()) kept = icons_.insert(picture, QProxyStyle::standardIcon(picture, nullptr, widget));
    return *kept;
}

}  // namespace ostracalc
