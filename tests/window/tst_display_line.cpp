// The display line's background as it is painted: the window colour (the
// palette's Base), read-only or not, under every style; and the program's
// copy of its panel paints the same pixels as the style itself.
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleHints>
#include <QStyleOption>

#include "cached_panel_style.h"
#include "form_fixture.h"

using ostracalc::test::FormFixture;

namespace {

// Paints a read-only line edit on the button-face colour unless the edit's
// own palette sets its base colour, as the native Windows style does (its
// theme has a read-only edit background of its own, used unless the base
// colour was set for the widget). Neither style built into Qt here does that.
class ReadOnlyOnButtonFace final : public QProxyStyle {
public:
    ReadOnlyOnButtonFace() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const bool baseSet = option->palette.resolveMask() & (QPalette::ResolveMask(1) << QPalette::Base);
        if (element == PE_PanelLineEdit && (option->state & State_ReadOnly) && !baseSet) {
            if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option)) {
                QStyleOptionFrame themed = *frame;
                themed.palette.setBrush(QPalette::Base, option->palette.button());
                QProxyStyle::drawPrimitive(element, &themed, painter, widget);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

QStyle* MakeStyle(const QString& name) {
    if (name == QLatin1String("read-only on button face")) return new ReadOnlyOnButtonFace;
    return QStyleFactory::create(name);
}

}  // namespace

class DisplayLineTest : public QObject {
    Q_OBJECT
private slots:
    void background_data();
    void background();
    void cachedPanelSamePixels_data();
    void cachedPanelSamePixels();
};

void DisplayLineTest::background_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("readOnly");
    for (const char* style : {"Fusion", "Windows", "read-only on button face"}) {
        QTest::addRow("%s, read-only", style) << style << true;
        QTest::addRow("%s, editable", style) << style << false;
    }
}

void DisplayLineTest::background() {
    QFETCH(QString, style);
    QFETCH(bool, readOnly);
    QStyle* painting = MakeStyle(style);
    QVERIFY2(painting, qPrintable(style + " is not among " + QStyleFactory::keys().join(", ")));
    QApplication::setStyle(painting);  // the application owns it
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    QVERIFY(window != QApplication::palette().color(QPalette::Active, QPalette::Button));

    FormFixture f;
    QVERIFY(f.Active());
    auto* line = f.Find<QLineEdit>("EditNumbers");
    QCOMPARE(line->isReadOnly(), true);
    line->setReadOnly(readOnly);
    QCOMPARE(f.Display(), QStringLiteral("0"));

    // The right half holds no text (the "0" sits at the left); inside the
    // frame every pixel there is the window colour.
    const QImage image = line->grab().toImage();
    const QRect inside(image.width() / 2, 4, image.width() / 2 - 4, image.height() - 8);
    int others = 0;
    QColor other;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) != window) {
                ++others;
                other = image.pixelColor(x, y);
            }
        }
    }
    QVERIFY2(others == 0, qPrintable(QStringLiteral("%1 of %2 pixels are not the window colour %3, e.g. %4")
                                         .arg(others)
                                         .arg(inside.width() * inside.height())
                                         .arg(window.name(), other.name())));
}

void DisplayLineTest::cachedPanelSamePixels_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("change");
    for (const char* style : {"Fusion", "Windows"}) {
        // What changes the display line's look between its texts.
        for (const char* change : {"none", "focus", "disabled", "palette"}) {
            QTest::addRow("%s, %s", style, change) << style << change;
        }
    }
}

void DisplayLineTest::cachedPanelSamePixels() {
    QFETCH(QString, style);
    QFETCH(QString, change);
    // An editable line with the focus blinks its text cursor, and a slow grab
    // (Wine) can land in either phase: the cursor stays on for the comparison.
    QGuiApplication::styleHints()->setCursorFlashTime(0);
    // The whole window after each text, its display line changed halfway
    // through, so that a copy drawn before the change would show after it.
    const auto pictures = [&](bool cached) {
        QStyle* base = QStyleFactory::create(style);
        QApplication::setStyle(cached ? new ostracalc::CachedPanelStyle(base) : base);  // the application owns it
        QList<QImage> shots;
        FormFixture f;
        if (!f.Active()) return shots;
        auto* line = f.Find<QLineEdit>("EditNumbers");
        const QStringList texts = {"5", "0000000000000101", "-3", "C"};
        for (int i = 0; i < texts.size(); ++i) {
            if (i == 2 && change == QLatin1String("focus")) {
                line->setReadOnly(false);
                line->setFocus();
            } else if (i == 2 && change == QLatin1String("disabled")) {
                line->setEnabled(false);
            } else if (i == 2 && change == QLatin1String("palette")) {
                QPalette other = line->palette();
                other.setColor(QPalette::Base, QColor(255, 255, 192));
                line->setPalette(other);
            }
            line->setText(texts[i]);
            shots << f.Form().grab().toImage();
        }
        return shots;
    };
    const QList<QImage> styled = pictures(false);
    const QList<QImage> copied = pictures(true);
    QCOMPARE(styled.size(), 4);
    QCOMPARE(copied.size(), styled.size());
    for (int i = 0; i < styled.size(); ++i) {
        QVERIFY2(copied[i] == styled[i], qPrintable(QStringLiteral("text %1 differs").arg(i)));
    }
    // The texts differ, so the pictures do: the comparison sees the line.
    QVERIFY(styled[0] != styled[1]);
}

QTEST_MAIN(DisplayLineTest)
#include "tst_display_line.moc"
