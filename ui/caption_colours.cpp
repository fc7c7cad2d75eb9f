#include "caption_colours.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ostracalc {
namespace {

constexpr double kMinimum = 4.5;  // WCAG's minimum contrast for text
constexpr double kCaption = 7.0;  // WCAG's enhanced contrast for text
// A little over the minimum: the greyed captions' thin strokes, blended with
// the face at their edges, read a little less than their colour.
constexpr double kGreyed = 5.0;

double Linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// The colour mixed with white in the least share, in steps of 1/64, that
// stands out from `face` at `ratio`; white if none does.
QColor LightenedFrom(const QColor& colour, const QColor& face, double ratio) {
    for (int step = 0; step <= 64; ++step) {
        const double white = step / 64.0;
        const auto mix = [&](int channel) { return int(std::lround(channel + (255 - channel) * white)); };
        const QColor mixed(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
        if (ContrastRatio(mixed, face) >= ratio) return mixed;
    }
    return Qt::white;
}

// The face of the panel's buttons as the style draws it, enabled or greyed:
// styles draw it lighter or darker than the palette's button colour, often
// in a gradient (Fusion's dark faces are a good deal lighter). Of its middle,
// away from the bevel, the lightest colour: the one that stands out least
// from a caption lighter still.
QColor DrawnFace(const QWidget& panel, const QPalette& palette, QPalette::ColorGroup group) {
    const QPushButton* button = panel.findChild<QPushButton*>();
    QStyleOptionButton option;
    if (button) option.initFrom(button);
    option.rect = QRect(QPoint(0, 0), button ? button->size() : QSize(35, 30));
    option.palette = palette;
    option.palette.setCurrentColorGroup(group);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Sunken | QStyle::State_On);
    option.state.setFlag(QStyle::State_Enabled, group != QPalette::Disabled);
    option.state.setFlag(QStyle::State_Active, group == QPalette::Active);
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(palette.color(group, QPalette::Window));
    QPainter painter(&image);
    (button ? button->style() : QApplication::style())
        ->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, button);
    painter.end();
    QColor lightest = palette.color(group, QPalette::Button);
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
        const QColor pixel = image.pixelColor(image.width() / 2, y);
        if (RelativeLuminance(pixel) > RelativeLuminance(lightest)) lightest = pixel;
    }
    return lightest;
}

}  // namespace

bool LighterThanMidGrey(const QColor& colour) {
    return std::min({colour.red(), colour.green(), colour.blue()}) >= 0x80;
}

double RelativeLuminance(const QColor& colour) {
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void KeepCaptionsReadable(QWidget& panel) {
    QPalette palette = panel.palette();
    // A dark face is one on which white reads (4.5:1). On a lighter one the
    // form's colours stay, even under a dark palette that the style leaves
    // aside for faces of its own. The drawn face is at least as light as the
    // palette's button colour, so where that is light already, as on the
    // usual desktop, there is nothing to draw or weigh at start.
    if (LighterThanMidGrey(palette.color(QPalette::Active, QPalette::Button)) ||
        ContrastRatio(Qt::white, DrawnFace(panel, palette, QPalette::Active)) < kMinimum)
        return;
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor face = DrawnFace(panel, palette, group);
        const QColor caption = palette.color(group, QPalette::ButtonText);
        if (ContrastRatio(caption, face) < kCaption)
            palette.setColor(group, QPalette::ButtonText, LightenedFrom(caption, face, kCaption));
    }
    // Greyed captions in a plain grey that reads, and no better: a theme's own
    // grey may read worse than that (Adwaita's, 2.5:1) or as well as the
    // captions (then nothing tells which buttons work).
    const QColor face = DrawnFace(panel, palette, QPalette::Disabled);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, LightenedFrom(face, face, kGreyed));
    panel.setPalette(palette);
}

}  // namespace ostracalc
