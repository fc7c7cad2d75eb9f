#include "copied_controls_style.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>
#include <QStyleOption>
#include <algorithm>
#include <cstring>

#include "whole_pixels.h"

namespace ostracalc {
namespace {

// At most this many looks, kept or only seen, for all controls together: a
// few per radio item and group box (checked or not, focused, under the
// mouse, window active or not).
constexpr std::size_t kMostLooks = 64;
constexpr int kComplex = 0x10000;

// The window's pixels in `clip` (within `area`) are those of `under`, which
// was copied from `area`.
bool SamePixels(const QImage& window, const QImage& under, const QRect& area, const QRegion& clip) {
    for (const QRect& r : clip) {
        const auto bytes = std::size_t(r.width()) * 4;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const uchar* now = window.constScanLine(y) + std::size_t(r.left()) * 4;
            const uchar* then = under.constScanLine(y - area.top()) + std::size_t(r.left() - area.left()) * 4;
            if (std::memcmp(now, then, bytes) != 0) return false;
        }
    }
    return true;
}

// The drawn pixels replace the window's, within Qt's clip of the paint.
void Put(QPainter& painter, QPoint at, const QImage& drawn) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, drawn);
    painter.restore();
}

}  // namespace

bool CopiedControlsStyle::Look::operator==(const Look& other) const {
    return widget == other.widget && element == other.element && size == other.size && state == other.state &&
           direction == other.direction && ratio == other.ratio && dpiX == other.dpiX && dpiY == other.dpiY &&
           format == other.format && hints == other.hints && fields == other.fields && text == other.text &&
           palette == other.palette && font == other.font && pen == other.pen && brush == other.brush;
}

bool CopiedControlsStyle::UsesFusion() const {
    const QStyle* style = baseStyle();
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style)) style = proxy->baseStyle();
    return style && style->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
}

template <typename Draw>
bool CopiedControlsStyle::DrawCopied(Look look, const QStyleOption& option, QPainter& painter, Draw draw) const {
    // What the painter draws into: for a widget, the image Qt paints the
    // window into.
    QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image || !UsesFusion()) return false;
    const auto& window = *static_cast<const QImage*>(device);
    const qreal ratio = window.devicePixelRatio();
    if (window.depth() != 32 || !DrawsWholePixels(painter, ratio) || painter.hasClipping()) return false;
    const QRect area = painter.deviceTransform().mapRect(option.rect);
    if (area.isEmpty() || !window.rect().contains(area)) return false;
    // The part of the window this paint may change (Qt's clip of the paint).
    const QRegion engineClip = painter.paintEngine()->systemClip();
    const QRegion clip = engineClip.isEmpty() ? QRegion(area) : engineClip & area;
    if (clip.isEmpty()) return false;

    look.size = option.rect.size();
    look.state = int(option.state);
    look.direction = int(option.direction);
    look.palette = option.palette;
    look.font = painter.font();
    look.pen = painter.pen();
    look.brush = painter.brush();
    look.hints = int(painter.renderHints());
    look.ratio = ratio;
    look.format = int(window.format());
    const QPaintDevice* opened = painter.device();
    look.dpiX = opened ? opened->logicalDpiX() : window.logicalDpiX();
    look.dpiY = opened ? opened->logicalDpiY() : window.logicalDpiY();

    const auto found = std::find(looks_.begin(), looks_.end(), look);
    if (found == looks_.end()) {
        // Seen for the first time: drawn as the style draws, nothing kept.
        if (looks_.size() >= kMostLooks) looks_.clear();
        looks_.push_back(std::move(look));
        return false;
    }
    // By place: drawing may add looks of the parts it draws.
    const auto place = std::size_t(found - looks_.begin());
    if (looks_[place].drawn.isNull() || !SamePixels(window, looks_[place].under, area, clip)) {
        // Drawn on a copy of the pixels under it, which is kept with them.
        QImage under = window.copy(area);
        QImage drawn = under.copy();
        drawn.setDevicePixelRatio(ratio);
        // Fonts sized in points are sized by the resolution of what the
        // painter was opened on (the widget): the picture takes it over.
        drawn.setDotsPerMeterX(qRound(look.dpiX / 0.0254));
        drawn.setDotsPerMeterY(qRound(look.dpiY / 0.0254));
        QPainter on(&drawn);
        // As the painter has it: a font that leaves some of its properties
        // unset would take those from the picture's default font.
        QFont font = painter.font();
        font.setResolveMask(QFont::AllPropertiesResolved);
        on.setFont(font);
        on.setPen(painter.pen());
        on.setBrush(painter.brush());
        on.setBrushOrigin(painter.brushOrigin());
        on.setBackground(painter.background());
        on.setBackgroundMode(painter.backgroundMode());
        on.setLayoutDirection(painter.layoutDirection());
        on.setRenderHints(painter.renderHints());
        on.translate(-option.rect.topLeft());
        draw(on);
        on.end();
        if (place < looks_.size() && looks_[place] == look) {
            looks_[place].under = std::move(under);
            looks_[place].drawn = drawn;
        }
        Put(painter, option.rect.topLeft(), drawn);
        return true;
    }
    ++copies_;
    Put(painter, option.rect.topLeft(), looks_[place].drawn);
    return true;
}

void CopiedControlsStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == CE_RadioButton && button && painter) {
        Look look;
        look.widget = widget;
        look.element = element;
        look.text = button->text;
        look.fields = {qint64(button->features), button->icon.cacheKey(), button->iconSize.width(),
                       button->iconSize.height()};
        const auto draw = [&](QPainter& on) { QProxyStyle::drawControl(element, option, &on, widget); };
        if (DrawCopied(std::move(look), *option, *painter, draw)) return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void CopiedControlsStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                             QPainter* painter, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control == CC_GroupBox && box && painter) {
        Look look;
        look.widget = widget;
        look.element = kComplex + control;
        look.text = box->text;
        look.fields = {qint64(box->subControls),   qint64(box->activeSubControls),           qint64(box->features),
                       qint64(box->textAlignment), qint64(quint64(box->textColor.rgba64())), box->lineWidth,
                       box->midLineWidth};
        const auto draw = [&](QPainter& on) { QProxyStyle::drawComplexControl(control, option, &on, widget); };
        if (DrawCopied(std::move(look), *option, *painter, draw)) return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

}  // namespace ostracalc
