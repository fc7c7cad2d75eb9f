#pragma once

#include <QPainter>
#include <QTransform>
#include <QtGlobal>
#include <cmath>

namespace ostracalc {

// Whether v is a whole number. Not std::floor: on x86-64 that is a call into
// the maths library, made on the way to the first frame, and its first call
// maps some 50 KB more of the library into memory.
inline bool IsWhole(qreal v) {
    constexpr qreal kAllWhole = 9007199254740992.0;  // 2^53: from here on every double is whole
    if (!(std::abs(v) < kAllWhole)) return std::isfinite(v);
    return v == qreal(qint64(v));
}

// The painter draws whole device pixels where the widget's do: no turn or
// scale but the screen's own whole-number ratio, plain blending. A picture
// drawn once can then be copied onto the window pixel for pixel.
inline bool DrawsWholePixels(const QPainter& painter, qreal ratio) {
    const QTransform t = painter.deviceTransform();
    return ratio >= 1 && IsWhole(ratio) && t.type() <= QTransform::TxScale && t.m11() == ratio && t.m22() == ratio &&
           IsWhole(t.dx()) && IsWhole(t.dy()) && painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.opacity() == 1.0;
}

}  // namespace ostracalc
