#pragma once

#include <QPainter>
#include <QTransform>
#include <cmath>

namespace ostracalc {

// The painter draws whole device pixels where the widget's do: no turn or
// scale but the screen's own whole-number ratio, plain blending. A picture
// drawn once can then be copied onto the window pixel for pixel.
inline bool DrawsWholePixels(const QPainter& painter, qreal ratio) {
    const QTransform t = painter.deviceTransform();
    return ratio >= 1 && std::floor(ratio) == ratio && t.type() <= QTransform::TxScale && t.m11() == ratio &&
           t.m22() == ratio && std::floor(t.dx()) == t.dx() && std::floor(t.dy()) == t.dy() &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
}

}  // namespace ostracalc
