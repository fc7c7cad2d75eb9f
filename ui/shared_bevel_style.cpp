/*
 * Paints a push button's bevel with the application's palette when the button's own differs from
 * it in the ButtonText brush alone, and hands everything else to the base style unchanged.
 */
#include "shared_bevel_style.h"

#include <QGuiApplication>
#include <QPalette>
#include <QStyleOption>

namespace ostracalc {

namespace {

bool OnlyCaptionColourDiffers(const QPalette& palette) {
    const QPalette application = QGuiApplication::palette();
    // A palette that shares the application's data has nothing to swap, so the copy and full
    // comparison are skipped.
    if (palette.isCopyOf(application)) return false;
    QPalette same = palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        same.setBrush(group, QPalette::ButtonText, application.brush(group, QPalette::ButtonText));
    }
    return same == application;
}

}  // namespace

void SharedBevelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == PE_PanelButtonCommand && button && OnlyCaptionColourDiffers(button->palette)) {
        // The option is const and the caller's, so the swapped palette goes into a copy.
        QStyleOptionButton shared = *button;
        shared.palette = QGuiApplication::palette();
        QProxyStyle::drawPrimitive(element, &shared, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

}  // namespace ostracalc
