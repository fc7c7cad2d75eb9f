// The program's copies of radio items and group boxes against the style
// drawing them afresh: the window's own pixels, as Qt painted them into the
// window's image, after each of a series of changes to the two groups.
#include <QCursor>
#include <QScreen>
#include <QStyleFactory>

#include "copied_controls_style.h"
#include "form_fixture.h"

using ostracalc::test::FormFixture;

namespace {

// Where two pictures of the window differ first, for the failure message.
QString FirstDifference(int picture, const QImage& copied, const QImage& styled) {
    const QString which = QStringLiteral("picture %1 differs").arg(picture);
    if (copied.size() != styled.size()) return which + QStringLiteral(" in size");
    const QImage a = copied.convertToFormat(QImage::Format_ARGB32);
    const QImage b = styled.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    QPoint first;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) first = QPoint(x, y);
        }
    }
    return which + QStringLiteral(": %1 pixels, the first at %2,%3: #%4 copied, #%5 drawn")
                       .arg(count)
                       .arg(first.x())
                       .arg(first.y())
                       .arg(a.pixel(first), 8, 16, QLatin1Char('0'))
                       .arg(b.pixel(first), 8, 16, QLatin1Char('0'));
}

}  // namespace

class CopiedControlsTest : public QObject {
    Q_OBJECT
private slots:
    void samePixels_data();
    void samePixels();
};

void CopiedControlsTest::samePixels_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("copies");
    QTest::addRow("Fusion: copied") << "Fusion" << true;
    QTest::addRow("Windows: drawn by the style") << "Windows" << false;
}

void CopiedControlsTest::samePixels() {
    QFETCH(QString, style);
    QFETCH(bool, copies);
    long long copied = 0;
    const auto pictures = [&](bool withCopies) {
        QStyle* base = QStyleFactory::create(style);
        auto* copying = withCopies ? new ostracalc::CopiedControlsStyle(base) : nullptr;
        QApplication::setStyle(copying ? copying : base);  // the application owns it
        QList<QImage> shots;
        // The pointer away from where the window opens: on a real screen it
        // stays where the last run's pointer step left it, over an item.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        FormFixture f;
        if (!f.Active()) return shots;
        ostracalc::TForm1& form = f.Form();
        // Every frame the change asked for, then the pixels in the window's
        // image (not a fresh drawing of the form, which grab() would make).
        const auto shot = [&] {
            for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
            shots << form.screen()->grabWindow(form.winId()).toImage();
        };
        const auto alt = [&](Qt::Key key) {
            f.Key(key, Qt::AltModifier);
            shot();
        };
        shot();
        // Type switches back and forth: the items and the box are copied from
        // the second time on.
        for (Qt::Key key : {Qt::Key_H, Qt::Key_D, Qt::Key_H, Qt::Key_B, Qt::Key_O, Qt::Key_H, Qt::Key_D}) alt(key);
        // A click gives the item the focus and presses it; then switches
        // again, the focus frame on a size item.
        for (const char* item : {"RadioButtonByte", "RadioButtonQWord"}) {
            f.Click(item);
            shot();
        }
        for (Qt::Key key : {Qt::Key_H, Qt::Key_D, Qt::Key_H}) alt(key);
        // The focus frame, which only focus given from the keyboard shows,
        // then switches with the focused item checked or not.
        f.Find("RadioButtonDec")->setFocus(Qt::TabFocusReason);
        shot();
        for (Qt::Key key : {Qt::Key_D, Qt::Key_H, Qt::Key_D}) alt(key);
        // The pointer over an item.
        QTest::mouseMove(f.Find("RadioButtonDec"));
        alt(Qt::Key_D);
        alt(Qt::Key_H);
        // Other colours under and in the groups: a look drawn on the old ones
        // must not come back.
        QPalette other = form.palette();
        other.setColor(QPalette::Window, QColor(200, 220, 240));
        other.setColor(QPalette::WindowText, QColor(90, 0, 0));
        form.setPalette(other);
        shot();
        for (Qt::Key key : {Qt::Key_D, Qt::Key_H, Qt::Key_D}) alt(key);
        if (copying) copied = copying->Copies();
        return shots;
    };
    const QList<QImage> styled = pictures(false);
    const QList<QImage> withCopies = pictures(true);
    QVERIFY(!styled.isEmpty());
    QCOMPARE(withCopies.size(), styled.size());
    for (int i = 0; i < styled.size(); ++i) {
        QVERIFY2(withCopies[i] == styled[i], qPrintable(FirstDifference(i, withCopies[i], styled[i])));
    }
    // The switches change the window, so the comparison sees the groups.
    QVERIFY(styled[0] != styled[1]);
    QVERIFY(styled[1] != styled[2]);
    if (copies) {
        QVERIFY2(copied > 0, "no radio item or group box was copied");
    } else {
        QCOMPARE(copied, 0);
    }
}

QTEST_MAIN(CopiedControlsTest)
#include "tst_copied_controls.moc"
