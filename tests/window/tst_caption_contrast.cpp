// The buttons' captions as the window draws them (QWidget::grab), in the
// program's style, under the platform's own palette and under dark palettes
// as desktop themes give them: the contrast of digit, operator, red and greyed
// captions with their face, by WCAG 2's relative luminance.
#include <QPalette>
#include <QtTest>
#include <algorithm>

#include "caption_colours.h"
#include "form_fixture.h"
#include "program_start.h"

using ostracalc::ContrastRatio;
using ostracalc::test::FormFixture;

namespace {

// What a button's inner part shows: its face (its most common colour) and its
// caption's colour (the pixel farthest from the face; the others blend the two).
struct Caption {
    QColor face;
    QColor caption;
    double Contrast() const { return ContrastRatio(caption, face); }
};

Caption CaptionOf(const QImage& window, const QWidget& button) {
    const qreal ratio = window.devicePixelRatio();
    // Inside the bevel, where only the face and the caption are.
    const QRect inner = QRect(button.mapTo(button.window(), QPoint(0, 0)), button.size()).adjusted(4, 5, -4, -5);
    const QRect pixels(inner.topLeft() * ratio, inner.size() * ratio);
    QHash<QRgb, int> counts;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) ++counts[window.pixel(x, y) | 0xff000000];
    }
    const QRgb face = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                          return a.second < b.second;
                      })->first;
    const auto distance = [face](QRgb p) {
        const int r = qRed(p) - qRed(face), g = qGreen(p) - qGreen(face), b = qBlue(p) - qBlue(face);
        return r * r + g * g + b * b;
    };
    QRgb caption = face;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it) {
        if (distance(*it) > distance(caption)) caption = *it;
    }
    return {QColor(face), QColor(caption)};
}

// A dark palette: window and faces `face`, text `text`, greyed text `greyed`.
QPalette DarkPalette(QColor face, QColor text, QColor greyed, QColor base) {
    QPalette palette(text, face, face.lighter(130), face.darker(130), face.darker(110), text, text, base, face);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, greyed);
    return palette;
}

}  // namespace

class CaptionContrastTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void midGreyAndLighterAreNoDarkFace();
    void lightFaceKeepsTheFormsColours_data();
    void lightFaceKeepsTheFormsColours();
    void darkPalettesKeepCaptionsReadable_data();
    void darkPalettesKeepCaptionsReadable();

private:
    QPalette platformPalette_;
};

void CaptionContrastTest::initTestCase() {
    QApplication::setStyle(ostracalc::NewProgramStyle());
    platformPalette_ = QGuiApplication::palette();
}

void CaptionContrastTest::cleanup() { QGuiApplication::setPalette(platformPalette_); }

// The start's shortcut past the drawn face: every colour it takes for light
// is one on which white does not read, and the shortcut does not reach the
// darker greys, which only the luminance tells apart.
void CaptionContrastTest::midGreyAndLighterAreNoDarkFace() {
    for (int r = 0x80; r <= 0xff; ++r) {
        for (int g = 0x80; g <= 0xff; ++g) {
            for (int b = 0x80; b <= 0xff; ++b) {
                const QColor colour(r, g, b);
                QVERIFY(ostracalc::LighterThanMidGrey(colour));
                if (ContrastRatio(Qt::white, colour) >= 4.5) QFAIL(qPrintable(colour.name()));
            }
        }
    }
    for (const QColor& colour : {QColor(0x7f, 0xff, 0xff), QColor(0xff, 0x7f, 0xff), QColor(0xff, 0xff, 0x7f),
                                 QColor(0x76, 0x76, 0x76), QColor(Qt::black)})
        QVERIFY2(!ostracalc::LighterThanMidGrey(colour), qPrintable(colour.name()));
    // Dark by the luminance: white reads on it.
    QVERIFY(ContrastRatio(Qt::white, QColor(0x76, 0x76, 0x76)) >= 4.5);
}

// On light faces the captions are the form's pure blue and red: under the
// usual light palette, and under a dark one whose faces are drawn light all
// the same (as a style with faces of its own may draw them).
void CaptionContrastTest::lightFaceKeepsTheFormsColours_data() {
    QTest::addColumn<QPalette>("palette");

    struct Row {
        const char* name;
        QPalette palette;
    };
    const Row rows[] = {
        {"the platform's palette", QPalette()},
        {"light faces, light text", DarkPalette(QColor(0xe8, 0xe8, 0xe8), QColor(0xff, 0xff, 0xff),
                                                QColor(0x80, 0x80, 0x80), QColor(0x20, 0x20, 0x20))},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.palette;
}

void CaptionContrastTest::lightFaceKeepsTheFormsColours() {
    QFETCH(QPalette, palette);

    if (palette != QPalette()) QGuiApplication::setPalette(palette);
    FormFixture f;
    QVERIFY(f.Active());
    const QImage window = f.Form().grab().toImage();
    // The caption's colour, give or take its glyphs' blending with the face.
    const auto alike = [](const QColor& a, const QColor& b) {
        return qAbs(a.red() - b.red()) <= 8 && qAbs(a.green() - b.green()) <= 8 && qAbs(a.blue() - b.blue()) <= 8;
    };
    for (const char* name : {"BitBtn5", "BitBtnAND"}) {
        const QColor caption = CaptionOf(window, *f.Find(name)).caption;
        QVERIFY2(alike(caption, Qt::blue), qPrintable(QString("%1: %2").arg(name, caption.name())));
    }
    for (const char* name : {"BitBtnClear", "BitBtnBackspace"}) {
        const QColor caption = CaptionOf(window, *f.Find(name)).caption;
        QVERIFY2(alike(caption, Qt::red), qPrintable(QString("%1: %2").arg(name, caption.name())));
    }
}

void CaptionContrastTest::darkPalettesKeepCaptionsReadable_data() {
    QTest::addColumn<QPalette>("palette");

    struct Row {
        const char* name;
        QPalette palette;
    };
    const Row rows[] = {
        // What Qt's GTK 3 theme reads from Adwaita:dark.
        {"Adwaita dark", DarkPalette(QColor(0x32, 0x32, 0x32), QColor(0xf0, 0xf0, 0xf0), QColor(0x82, 0x82, 0x82),
                                     QColor(0x2d, 0x2d, 0x2d))},
        // Darker faces, and a greyed text close to them.
        {"near black, dim grey", DarkPalette(QColor(0x20, 0x20, 0x20), QColor(0xff, 0xff, 0xff),
                                             QColor(0x50, 0x50, 0x50), QColor(0x19, 0x19, 0x19))},
        // Blue-grey faces, the greyed text brighter than Adwaita's.
        {"blue-grey, bright greyed", DarkPalette(QColor(0x31, 0x36, 0x3b), QColor(0xfc, 0xfc, 0xfc),
                                                 QColor(0xa1, 0xa9, 0xb1), QColor(0x1b, 0x1e, 0x20))},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.palette;
}

void CaptionContrastTest::darkPalettesKeepCaptionsReadable() {
    QFETCH(QPalette, palette);

    QGuiApplication::setPalette(palette);
    FormFixture f;
    QVERIFY(f.Active());
    f.Click("RadioButtonDec");  // greys A to F
    QVERIFY(!f.Find("BitBtnE")->isEnabled());
    const QImage window = f.Form().grab().toImage();
    // The windows styles draw the system's light faces whatever the palette
    // (the Windows build under Wine, where the program never gets a dark
    // palette: it keeps the light system colours in dark mode); on light
    // faces the form's colours stay, which lightFaceKeepsTheFormsColours checks.
    if (ContrastRatio(Qt::white, CaptionOf(window, *f.Find("BitBtn5")).face) < 4.5)
        QSKIP("this style draws light faces under a dark palette");
    // E: its stem and bars are whole pixels of the caption's colour.
    const Caption greyed = CaptionOf(window, *f.Find("BitBtnE"));
    QVERIFY2(
        greyed.Contrast() >= 4.5,
        qPrintable(
            QString("greyed: %1 on %2, %3").arg(greyed.caption.name(), greyed.face.name()).arg(greyed.Contrast())));
    for (const char* name : {"BitBtn5", "BitBtnAND", "BitBtnEq", "BitBtnClear"}) {
        const Caption enabled = CaptionOf(window, *f.Find(name));
        QVERIFY2(enabled.Contrast() >= 4.5, qPrintable(QString("%1: %2").arg(name).arg(enabled.Contrast())));
        // Enabled reads clearly better than greyed.
        QVERIFY2(enabled.Contrast() >= 1.25 * greyed.Contrast(),
                 qPrintable(QString("%1: %2, greyed %3").arg(name).arg(enabled.Contrast()).arg(greyed.Contrast())));
    }
    // Greyed is grey; the enabled captions keep their hue where the face
    // leaves room for it (on the darker faces).
    QVERIFY2(greyed.caption.hsvSaturation() < 16, qPrintable(greyed.caption.name()));
    if (QGuiApplication::palette().color(QPalette::Button).value() < 0x40) {
        QCOMPARE(CaptionOf(window, *f.Find("BitBtn5")).caption.hue() / 30, QColor(Qt::blue).hue() / 30);
        QCOMPARE(CaptionOf(window, *f.Find("BitBtnClear")).caption.hue() / 30, QColor(Qt::red).hue() / 30);
    }
}

QTEST_MAIN(CaptionContrastTest)
#include "tst_caption_contrast.moc"
