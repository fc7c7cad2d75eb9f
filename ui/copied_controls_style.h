#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPen>
#include <QProxyStyle>
#include <QString>
#include <vector>

namespace ostracalc {

// Radio items and group boxes drawn once per look and copied afterwards, when
// the desktop's style is Fusion (the default here). A type switch repaints two
// radio items and, under them, their group box; Fusion strokes antialiased
// circles and lays out the captions and the box's frame afresh each time:
// three quarters of the switch's first frame (bench/README.md has the
// profile). Other styles draw as they do; Windows' own draws through the
// system's theme, which this copy is not checked against.
//
// The copy holds exactly the pixels drawing would give: a look is drawn onto a
// copy of the very pixels under the control, and copied back only where the
// pixels under it are the same again. Drawing changes each pixel by what was
// there before and the drawing alone, so equal pixels under it give equal
// pixels drawn. A look is kept once it has been drawn twice (a control drawn
// once, as at start, keeps nothing). Where this cannot hold (a painter that
// draws into a picture other than the window's image, a scaling of the window
// that is not whole, a turned or scaled painter, a clip set by the caller,
// another way of blending) the style draws as before.
class CopiedControlsStyle final : public QProxyStyle {
public:
    explicit CopiedControlsStyle(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

    // How many drawings were copies: for the tests, which check that the
    // copies they compare were made.
    long long Copies() const { return copies_; }

private:
    // Everything a look is drawn from, and once it is kept, the pixels it was
    // drawn on and the pixels drawn.
    struct Look {
        const QWidget* widget = nullptr;
        int element = 0;  // a ControlElement, or a ComplexControl + kComplex
        QSize size;
        int state = 0;
        int direction = 0;
        QPalette palette;
        QString text;
        std::vector<qint64> fields;  // the option's other fields, by kind of option
        QFont font;
        QPen pen;
        QBrush brush;
        int hints = 0;
        qreal ratio = 1;
        int dpiX = 0;
        int dpiY = 0;
        int format = 0;
        QImage under;
        QImage drawn;
        bool operator==(const Look& other) const;
    };

    // Draws the control through a kept look if one applies; false if the
    // caller is to draw it as the style does.
    template <typename Draw>
    bool DrawCopied(Look look, const QStyleOption& option, QPainter& painter, Draw draw) const;
    bool UsesFusion() const;

    mutable std::vector<Look> looks_;
    mutable long long copies_ = 0;
    mutable int fusion_ = -1;  // not yet known
};

}  // namespace ostracalc
