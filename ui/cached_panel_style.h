#pragma once

#include <QImage>
#include <QPalette>
#include <QProxyStyle>
#include <vector>

namespace ostracalc {

// The display line's panel (its background and frame) drawn once per look
// and copied on every later paint. A line edit repaints all of itself on
// every change of its text, and the desktop's style draws the frame afresh
// each time: Fusion, the default here, strokes an antialiased rounded
// rectangle and an antialiased line, some 600,000 instructions of a digit
// key's 700,000 (bench/README.md has the profile). The copy holds the same
// pixels: the panel is drawn into a transparent picture with the same
// operations and blended onto the window as the style would have blended
// it. Where that does not hold to the pixel (a scaling of the window that is
// not whole, a painter turned or scaled, another way of blending, the focus
// frame's overlapping strokes) the style draws as before. Of a panel whose
// inside is one opaque colour, as the usual styles draw it, only the frame's
// strips are kept as pictures and the inside is filled: an opaque colour
// blended over anything is that colour, and the strips hold a fifth of the
// whole picture's pixels or less (6 KB of 40 at the usual size).
class CachedPanelStyle final : public QProxyStyle {
public:
    explicit CachedPanelStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;

private:
    // The pictures, each at its place in the panel (logical pixels), and the
    // plain inside with its colour (empty where there is none).
    struct Copy {
        std::vector<std::pair<QPoint, QImage>> pieces;
        QRect inside;
        QRgb insideColour = 0;
    };
    // The copy of a panel drawn into `picture` at a whole device-pixel `ratio`.
    static Copy CopyOf(const QImage& picture, int ratio);

    // Everything of the option the panel is drawn from, and its copy.
    struct Panel {
        QSize size;
        int state = 0;
        int direction = 0;
        QPalette palette;
        QPalette::ColorGroup group = QPalette::Active;
        int lineWidth = 0;
        int midLineWidth = 0;
        int features = 0;
        qreal ratio = 1;
        Copy copy;
    };
    // A few looks at most (focus, window active or not, enabled or not).
    mutable std::vector<Panel> panels_;
};

}  // namespace ostracalc
