// When a picture drawn once may be copied onto the window pixel for pixel:
// only where the painter lands on whole device pixels.
#include <QImage>
#include <QPainter>
#include <QTest>
#include <limits>

#include "whole_pixels.h"

// Table-driven checks of two predicates: IsWhole on single numbers, and DrawsWholePixels on a
// painter together with a device-pixel ratio. Qt Test runs each test slot once per row of its
// matching _data slot. The rows pair accepted values with near misses, so a tolerance or a
// narrowing cast in either predicate would show.
class WholePixelsTest : public QObject {
    Q_OBJECT

private slots:
    void wholeNumbers_data();
    void wholeNumbers();
    void painters_data();
    void painters();
};

void WholePixelsTest::wholeNumbers_data() {
    QTest::addColumn<qreal>("value");
    QTest::addColumn<bool>("whole");
    QTest::addRow("0") << 0.0 << true;
    QTest::addRow("2") << 2.0 << true;
    QTest::addRow("-3") << -3.0 << true;
    QTest::addRow("1.5") << 1.5 << false;
    QTest::addRow("-0.25") << -0.25 << false;
    // The largest double below 1; a fuzzy comparison would take it for whole.
    QTest::addRow("just under 1") << std::nextafter(1.0, 0.0) << false;
    // Doubles near 2^51 are 0.5 apart, so this is about the largest size at which a fraction can
    // still exist.
    QTest::addRow("2^51 + 0.5") << 2251799813685248.5 << false;
    QTest::addRow("1e17, past any cast to a 32-bit int") << 1e17 << true;
    // Too large even for a 64-bit integer, yet whole, as every finite double beyond 2^53 is.
    QTest::addRow("-1e300") << -1e300 << true;
    QTest::addRow("infinity") << std::numeric_limits<qreal>::infinity() << false;
    QTest::addRow("NaN") << std::numeric_limits<qreal>::quiet_NaN() << false;
}

void WholePixelsTest::wholeNumbers() {
    QFETCH(qreal, value);
    QFETCH(bool, whole);
    QCOMPARE(ostracalc::IsWhole(value), whole);
}

void WholePixelsTest::painters_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QTransform>("transform");
    QTest::addColumn<qreal>("opacity");
    QTest::addColumn<bool>("whole");
    QTest::addRow("ratio 1, moved by whole pixels") << 1.0 << QTransform::fromTranslate(12, -7) << 1.0 << true;
    QTest::addRow("ratio 2, scaled by it") << 2.0 << QTransform::fromScale(2, 2).translate(3, 4) << 1.0 << true;
    QTest::addRow("ratio 1, half a pixel across") << 1.0 << QTransform::fromTranslate(0.5, 0) << 1.0 << false;
    QTest::addRow("ratio 1, half a pixel down") << 1.0 << QTransform::fromTranslate(0, -10.5) << 1.0 << false;
    // translate() works in the already scaled coordinates: 0.5 * 2 gives an offset of 1 device
    // pixel, while 0.25 * 2 in the next row gives 0.5.
    QTest::addRow("ratio 2, half a logical pixel (a whole device one)")
        << 2.0 << QTransform::fromScale(2, 2).translate(0.5, 0) << 1.0 << true;
    QTest::addRow("ratio 2, a quarter of a logical pixel")
        << 2.0 << QTransform::fromScale(2, 2).translate(0.25, 0) << 1.0 << false;
    // The scale matches the ratio and the offset is zero, so the fractional ratio alone must cause
    // the refusal.
    QTest::addRow("ratio 1.5") << 1.5 << QTransform::fromScale(1.5, 1.5) << 1.0 << false;
    QTest::addRow("ratio 1, scaled anyway") << 1.0 << QTransform::fromScale(2, 2) << 1.0 << false;
    QTest::addRow("ratio 1, turned") << 1.0 << QTransform().rotate(90) << 1.0 << false;
    QTest::addRow("ratio 1, half opaque") << 1.0 << QTransform() << 0.5 << false;
}

void WholePixelsTest::painters() {
    QFETCH(qreal, ratio);
    QFETCH(QTransform, transform);
    QFETCH(qreal, opacity);
    QFETCH(bool, whole);
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setTransform(transform);
    painter.setOpacity(opacity);
    QCOMPARE(ostracalc::DrawsWholePixels(painter, ratio), whole);
    // Checked last because the mode stays set on the painter; even rows accepted above must now be
    // refused.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    QVERIFY(!ostracalc::DrawsWholePixels(painter, ratio));
}

QTEST_MAIN(WholePixelsTest)
#include "tst_whole_pixels.moc"
