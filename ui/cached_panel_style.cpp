#include "cached_panel_style.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOption>
#include <algorithm>

#include "whole_pixels.h"

namespace ostracalc {
namespace {

constexpr std::size_t kMostLooks = 8;

// A line edit of its own: not the editor of a spin box or combo box, whose
// panel the style draws with its parent's.
bool StandaloneLineEdit(const QWidget* widget) {
    if (!qobject_cast<const QLineEdit*>(widget)) return false;
    const QWidget* parent = widget->parentWidget();
    return !qobject_cast<const QAbstractSpinBox*>(parent) && !qobject_cast<const QComboBox*>(parent);
}

}  // namespace

void CachedPanelStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    const qreal ratio = painter && painter->device() ? painter->device()->devicePixelRatio() : 0;
    // A focused panel is drawn afresh: its focus frame lays antialiased
    // strokes over one another, and blending them into a transparent picture
    // first rounds some corner pixels one step apart from drawing them in
    // place (seen with Qt's raster code on Windows). The display line has the
    // focus only when it was clicked.
    if (element != PE_PanelLineEdit || !frame || !StandaloneLineEdit(widget) || !DrawsWholePixels(*painter, ratio) ||
        option->rect.isEmpty() || (option->state & State_HasFocus)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const auto same = [&](const Panel& p) {
        return p.size == option->rect.size() && p.state == int(option->state) &&
               p.direction == int(option->direction) && p.group == option->palette.currentColorGroup() &&
               p.lineWidth == frame->lineWidth && p.midLineWidth == frame->midLineWidth &&
               p.features == int(frame->features) && p.ratio == ratio && p.palette == option->palette;
    };
    auto panel = std::find_if(panels_.begin(), panels_.end(), same);
    if (panel == panels_.end()) {
        QImage picture(option->rect.size() * int(ratio), QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QPainter on(&picture);
        on.setPen(painter->pen());
        on.setBrush(painter->brush());
        on.setFont(painter->font());
        QStyleOptionFrame atOrigin = *frame;
        atOrigin.rect.moveTo(0, 0);
        QProxyStyle::drawPrimitive(element, &atOrigin, &on, widget);
        on.end();
        if (panels_.size() >= kMostLooks) panels_.clear();
        panels_.push_back({option->rect.size(), int(option->state), int(option->direction), option->palette,
                           option->palette.currentColorGroup(), frame->lineWidth, frame->midLineWidth,
                           int(frame->features), ratio, picture});
        panel = panels_.end() - 1;
    }
    painter->drawImage(option->rect.topLeft(), panel->picture);
}

}  // namespace ostracalc
