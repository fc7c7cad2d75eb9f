#pragma once

#include <QProxyStyle>

namespace ostracalc {

// Styles that cache button bevels (Fusion, the default here, among them) key
// each bevel on the button's whole palette. The blue and red captions give
// every button a palette of its own, so all 29 bevels were drawn one by one
// at start instead of once per size (bench/README.md has the cost). A bevel
// whose palette differs from the application's only in the caption colour
// looks the same drawn with the application's palette, which all buttons
// share. The style itself stays the desktop's.
class SharedBevelStyle final : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};

}  // namespace ostracalc
