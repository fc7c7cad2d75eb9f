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

// The plain inside of a panel's picture drawn at a whole `ratio`: a
// rectangle about the centre that the centre's opaque colour fills, as large
// as the frame's corners leave it and in whole logical pixels, in logical
// pixels; empty where there is none.
QRect PlainInside(const QImage& picture, int ratio) {
    const int w = picture.width();
    const int h = picture.height();
    const auto line = [&](int y) { return reinterpret_cast<const QRgb*>(picture.constScanLine(y)); };
    const QRgb centre = line(h / 2)[w / 2];
    if (qAlpha(centre) != 255) return {};
    // The centre's run down its column, then the narrowest of the runs along
    // those rows (device pixels, right and bottom edges excluded).
    int top = h / 2, bottom = h / 2 + 1;
    while (top > 0 && line(top - 1)[w / 2] == centre) --top;
    while (bottom < h && line(bottom)[w / 2] == centre) ++bottom;
    int left = 0, right = w;
    for (int y = top; y < bottom; ++y) {
        const QRgb* row = line(y);
        int from = w / 2, to = w / 2 + 1;
        while (from > left && row[from - 1] == centre) --from;
        while (to < right && row[to] == centre) ++to;
        left = from;
        right = to;
    }
    // Inward to whole logical pixels.
    const QRect inside(QPoint((left + ratio - 1) / ratio, (top + ratio - 1) / ratio),
                       QPoint(right / ratio - 1, bottom / ratio - 1));
    return inside.isValid() ? inside : QRect();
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
                           int(frame->features), ratio, CopyOf(picture, int(ratio))});
        panel = panels_.end() - 1;
    }
    const Copy& copy = panel->copy;
    const QPoint at = option->rect.topLeft();
    for (const auto& [place, piece] : copy.pieces) painter->drawImage(at + place, piece);
    if (!copy.inside.isEmpty()) painter->fillRect(copy.inside.translated(at), QColor(copy.insideColour));
}

CachedPanelStyle::Copy CachedPanelStyle::CopyOf(const QImage& picture, int ratio) {
    Copy copy;
    copy.inside = PlainInside(picture, ratio);
    if (copy.inside.isEmpty()) {
        copy.pieces.emplace_back(QPoint(0, 0), picture);
        return copy;
    }
    const QRect inside(copy.inside.topLeft() * ratio, copy.inside.size() * ratio);
    copy.insideColour = picture.pixel(inside.topLeft());
    // The strips above and below the inside, the whole width, and those
    // beside it (device pixels; empty ones left out).
    const int w = picture.width();
    const int h = picture.height();
    const QRect strips[] = {{0, 0, w, inside.top()},
                            {0, inside.bottom() + 1, w, h - inside.bottom() - 1},
                            {0, inside.top(), inside.left(), inside.height()},
                            {inside.right() + 1, inside.top(), w - inside.right() - 1, inside.height()}};
    for (const QRect& strip : strips) {
        if (!strip.isEmpty()) copy.pieces.emplace_back(strip.topLeft() / ratio, picture.copy(strip));
    }
    return copy;
}

}  // namespace ostracalc
