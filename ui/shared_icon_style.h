#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace ostracalc {

// The pictures of the error box, its icon and the OK button's, given out
// once each and shared by every box. A style makes a new icon on every call,
// and Qt's pixmap cache keeps each picture an icon has drawn, keyed on that
// icon, until 10 MiB of pictures fill it: the same pictures drawn again for
// each box stayed in memory box after box (bench/README.md has the figures).
// Shared, each picture is drawn once and found in the cache for every later
// box.
class SharedIconStyle final : public QProxyStyle {
public:
    explicit SharedIconStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap picture, const QStyleOption* option, const QWidget* widget) const override;

private:
    mutable QHash<int, QIcon> icons_;
};

}  // namespace ostracalc
