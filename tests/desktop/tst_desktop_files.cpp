// The pictures as the program and the platforms read them: the XPM drawings in
// the program's resources, the hicolor PNGs and the Windows ICOs made from them
// during the build; and the Windows manifest.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>

namespace {

// The standard 16-colour palette in its Windows order.
const QList<QRgb> kStandardPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kOlive = 0xFF808000;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kSilver = 0xFFC0C0C0;

// The quoted strings of an XPM file, in order, comments skipped: the values
// line, the colour table, then the pixel rows.
QList<QByteArray> xpmStrings(const QByteArray& text) {
    QList<QByteArray> strings;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.mid(i, 2) == "/*") {
            const qsizetype end = text.indexOf("*/", i + 2);
            if (end < 0) {
                break;
            }
            i = end + 1;
        } else if (text[i] == '"') {
            const qsizetype end = text.indexOf('"', i + 1);
            if (end < 0) {
                break;
            }
            strings.append(text.mid(i + 1, end - i - 1));
            i = end;
        }
    }
    return strings;
}

// A pixel as the checks compare them: every fully transparent pixel is the
// same, whatever colour it carries.
QRgb normalised(QRgb pixel) { return qAlpha(pixel) == 0 ? 0 : pixel; }

QImage loadImage(const QString& path, const char* format) {
    QImageReader reader(path, format);
    QImage image = reader.read();
    if (image.isNull()) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(reader.errorString()));
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString iconDir() { return QStringLiteral(OSTRACALC_ICON_DIR); }

}  // namespace

class TestDesktopFiles : public QObject {
    Q_OBJECT

private slots:
    void xpmDrawing_data();
    void xpmDrawing();
    void windowIconShowsDiagonalChip();
    void applicationIconIsAnotherPicture();
    void hicolorPng_data();
    void hicolorPng();
    void windowsIcon_data();
    void windowsIcon();
    void windowsManifest();
};

void TestDesktopFiles::xpmDrawing_data() {
    QTest::addColumn<QString>("path");

    struct Row {
        const char* name;
        const char* path;
    };
    static const Row rows[] = {
        {"window icon", ":/icons/window.xpm"},
        {"application icon", ":/icons/mainicon.xpm"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << QString(row.path);
}

// 32 x 32, one character per pixel, at most 16 colours of the standard
// palette plus transparent; and Qt, which the window loads it with, reads
// back exactly those colours.
void TestDesktopFiles::xpmDrawing() {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray text = file.readAll();
    QVERIFY(text.startsWith("/* XPM */"));

    const QList<QByteArray> strings = xpmStrings(text);
    QVERIFY(!strings.isEmpty());
    const QList<QByteArray> values = strings[0].simplified().split(' ');
    QCOMPARE(values.size(), 4);
    QCOMPARE(values[0], QByteArray("32"));
    QCOMPARE(values[1], QByteArray("32"));
    QCOMPARE(values[3], QByteArray("1"));
    bool ok = false;
    const int colourCount = values[2].toInt(&ok);
    QVERIFY(ok && colourCount > 0);
    QCOMPARE(strings.size(), 1 + colourCount + 32);

    QHash<char, QRgb> table;
    int opaqueColours = 0;
    for (int i = 1; i <= colourCount; ++i) {
        const QByteArray& entry = strings[i];
        QVERIFY2(entry.size() >= 3 && entry[1] == ' ', entry.constData());
        const QList<QByteArray> parts = entry.mid(2).simplified().split(' ');
        QVERIFY2(parts.size() == 2 && parts[0] == "c", entry.constData());
        QVERIFY2(!table.contains(entry[0]), entry.constData());
        if (parts[1] == "None") {
            table.insert(entry[0], 0);
            continue;
        }
        QVERIFY2(parts[1].size() == 7 && parts[1].startsWith('#'), entry.constData());
        const QRgb colour = 0xFF000000 | parts[1].mid(1).toUInt(&ok, 16);
        QVERIFY2(ok && kStandardPalette.contains(colour), entry.constData());
        table.insert(entry[0], colour);
        ++opaqueColours;
    }
    QVERIFY(opaqueColours <= 16);

    QImage image;
    QVERIFY(image.load(path, "XPM"));
    image = image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        const QByteArray& row = strings[1 + colourCount + y];
        QVERIFY2(row.size() == 32, row.constData());
        for (int x = 0; x < 32; ++x) {
            QVERIFY2(table.contains(row[x]), row.constData());
            QCOMPARE(normalised(image.pixel(x, y)), table.value(row[x]));
        }
    }
}

// The window icon's description: a black chip lying diagonally, yellow and
// olive pins along both long sides, grey marks on its face, nothing else, on
// a transparent background.
void TestDesktopFiles::windowIconShowsDiagonalChip() {
    const QImage image = loadImage(QStringLiteral(":/icons/window.xpm"), "XPM");
    QCOMPARE(image.size(), QSize(32, 32));

    QHash<QRgb, int> counts;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            ++counts[normalised(image.pixel(x, y))];
        }
    }
    for (const QRgb colour : {QRgb(0), kBlack, kYellow, kOlive}) {
        QVERIFY2(counts.value(colour) > 0, qPrintable(QString::number(colour, 16)));
    }
    QVERIFY(counts.value(kGrey) + counts.value(kSilver) > 0);
    const QSet<QRgb> chipColours = {0, kBlack, kYellow, kOlive, kGrey, kSilver};
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        QVERIFY2(chipColours.contains(it.key()), qPrintable(QString::number(it.key(), 16)));
    }
    for (int i = 0; i < 32; ++i) {
        QCOMPARE(qAlpha(image.pixel(i, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(i, 31)), 0);
        QCOMPARE(qAlpha(image.pixel(0, i)), 0);
        QCOMPARE(qAlpha(image.pixel(31, i)), 0);
    }

    // The body's main axis, from the spread of its pixels (grey face marks
    // count as body): a chip lying diagonally has x and y strongly correlated.
    double n = 0, sx = 0, sy = 0;
    const auto isBody = [&](int x, int y) {
        const QRgb pixel = image.pixel(x, y);
        return pixel == kBlack || pixel == kGrey || pixel == kSilver;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (isBody(x, y)) {
                ++n, sx += x, sy += y;
            }
        }
    }
    const double cx = sx / n, cy = sy / n;
    double vxx = 0, vyy = 0, vxy = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (isBody(x, y)) {
                vxx += (x - cx) * (x - cx), vyy += (y - cy) * (y - cy), vxy += (x - cx) * (y - cy);
            }
        }
    }
    const double correlation = vxy / std::sqrt(vxx * vyy);
    QVERIFY2(std::abs(correlation) > 0.6, qPrintable(QString::number(correlation)));

    // Pins of both shades on both sides of that axis.
    const double angle = 0.5 * std::atan2(2 * vxy, vxx - vyy);
    const double nx = -std::sin(angle), ny = std::cos(angle);
    QHash<QRgb, int> side[2];
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kYellow || pixel == kOlive) {
                ++side[(x - cx) * nx + (y - cy) * ny > 0 ? 1 : 0][pixel];
            }
        }
    }
    for (const QRgb colour : {kYellow, kOlive}) {
        QVERIFY(side[0].value(colour) > 0);
        QVERIFY(side[1].value(colour) > 0);
        const double ratio = double(side[0].value(colour)) / side[1].value(colour);
        QVERIFY2(ratio > 0.5 && ratio < 2, qPrintable(QString::number(ratio)));
    }

    // The grey marks lie on the face: each grey pixel's neighbours are body.
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == kGrey || pixel == kSilver) {
                QVERIFY(isBody(x - 1, y) && isBody(x + 1, y) && isBody(x, y - 1) && isBody(x, y + 1));
            }
        }
    }
}

void TestDesktopFiles::applicationIconIsAnotherPicture() {
    const QImage window = loadImage(QStringLiteral(":/icons/window.xpm"), "XPM");
    const QImage application = loadImage(QStringLiteral(":/icons/mainicon.xpm"), "XPM");
    QCOMPARE(application.size(), QSize(32, 32));
    int differing = 0;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            differing += normalised(window.pixel(x, y)) != normalised(application.pixel(x, y));
        }
    }
    QVERIFY2(differing > 32 * 32 / 4, qPrintable(QString::number(differing)));
}

void TestDesktopFiles::hicolorPng_data() {
    QTest::addColumn<int>("size");
    const QStringList sizes = QStringLiteral(OSTRACALC_HICOLOR_SIZES).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(sizes.contains(QStringLiteral("32")));
    QVERIFY(sizes.contains(QStringLiteral("256")));
    for (const QString& size : sizes) {
        QTest::newRow(qPrintable(size + QStringLiteral(" px"))) << size.toInt();
    }
}

// Each desktop icon is the application icon enlarged pixel for pixel.
void TestDesktopFiles::hicolorPng() {
    QFETCH(int, size);
    const QImage drawing = loadImage(QStringLiteral(":/icons/mainicon.xpm"), "XPM");
    const QString path =
        QStringLiteral("%1/hicolor/%2x%2/apps/%3.png").arg(iconDir()).arg(size).arg(QStringLiteral(OSTRACALC_APP_ID));
    const QImage png = loadImage(path, "PNG");
    QCOMPARE(png.size(), QSize(size, size));
    const int scale = size / 32;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (normalised(png.pixel(x, y)) != normalised(drawing.pixel(x / scale, y / scale))) {
                QFAIL(qPrintable(QStringLiteral("%1: pixel %2,%3 is not the drawing's").arg(path).arg(x).arg(y)));
            }
        }
    }
}

void TestDesktopFiles::windowsIcon_data() {
    QTest::addColumn<QString>("name");
    // The application icon is the one picture the resource script holds.
    QTest::newRow("application icon") << QStringLiteral("mainicon");
}

// One 32 x 32 image at 4 bits per pixel with the standard palette and a
// mask, holding the drawing: Qt's own ICO reader must see the same pixels.
void TestDesktopFiles::windowsIcon() {
    QFETCH(QString, name);
    const QString path = QStringLiteral("%1/%2.ico").arg(iconDir(), name);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QByteArray ico = file.readAll();
    const auto u8 = [&](int at) { return static_cast<quint8>(ico[at]); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(ico.constData() + at); };
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(ico.constData() + at); };

    QVERIFY(ico.size() > 22 + 40 + 64);
    QCOMPARE(u16(0), 0);
    QCOMPARE(u16(2), 1);  // an icon, not a cursor
    QCOMPARE(u16(4), 1);  // one image
    QCOMPARE(u8(6), 32);
    QCOMPARE(u8(7), 32);
    QCOMPARE(u8(8), 16);
    QCOMPARE(u16(10), 1);
    QCOMPARE(u16(12), 4);
    const quint32 bytes = u32(14);
    const quint32 offset = u32(18);
    QCOMPARE(offset, 22u);
    QCOMPARE(quint32(ico.size()), offset + bytes);
    // 40-byte header, 64 palette bytes, 32 rows of 16 colour bytes and of 4 mask bytes.
    QCOMPARE(bytes, 40u + 64u + 32u * 16u + 32u * 4u);
    QCOMPARE(u32(22), 40u);
    QCOMPARE(u32(26), 32u);
    QCOMPARE(u32(30), 64u);  // colour rows and mask rows
    QCOMPARE(u16(36), 4);
    QCOMPARE(u32(38), 0u);  // uncompressed
    for (int i = 0; i < 16; ++i) {
        const int at = 22 + 40 + 4 * i;
        QCOMPARE(qRgb(u8(at + 2), u8(at + 1), u8(at)), kStandardPalette[i]);
    }

    const QImage drawing = loadImage(QStringLiteral(":/icons/%1.xpm").arg(name), "XPM");
    const QImage icon = loadImage(path, "ICO");
    QCOMPARE(icon.size(), QSize(32, 32));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            QCOMPARE(normalised(icon.pixel(x, y)), normalised(drawing.pixel(x, y)));
        }
    }
}

// Windows matches these attributes exactly and says nothing when one is off:
// the controls would just lose the desktop's visual style.
void TestDesktopFiles::windowsManifest() {
    QFile file(QStringLiteral(OSTRACALC_MANIFEST));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);

    QStringList path;
    QHash<QString, QXmlStreamAttributes> identities;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            QCOMPARE(xml.namespaceUri(), QStringLiteral("urn:schemas-microsoft-com:asm.v1"));
            path.append(xml.name().toString());
            if (path.size() == 1) {
                QCOMPARE(path[0], QStringLiteral("assembly"));
                QCOMPARE(xml.attributes().value(QStringLiteral("manifestVersion")), QStringLiteral("1.0"));
            }
            if (path.last() == QStringLiteral("assemblyIdentity")) {
                identities.insert(path.join(QLatin1Char('/')), xml.attributes());
            }
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(identities.size(), 2);

    const QXmlStreamAttributes own = identities.value(QStringLiteral("assembly/assemblyIdentity"));
    QCOMPARE(own.value(QStringLiteral("type")), QStringLiteral("win32"));
    QCOMPARE(own.value(QStringLiteral("version")), QStringLiteral("1.0.0.0"));
    QCOMPARE(own.value(QStringLiteral("processorArchitecture")), QStringLiteral("*"));
    QVERIFY(!own.value(QStringLiteral("name")).isEmpty());

    const QXmlStreamAttributes controls =
        identities.value(QStringLiteral("assembly/dependency/dependentAssembly/assemblyIdentity"));
    QCOMPARE(controls.value(QStringLiteral("type")), QStringLiteral("win32"));
    QCOMPARE(controls.value(QStringLiteral("name")), QStringLiteral("Microsoft.Windows.Common-Controls"));
    QCOMPARE(controls.value(QStringLiteral("version")), QStringLiteral("6.0.0.0"));
    QCOMPARE(controls.value(QStringLiteral("processorArchitecture")), QStringLiteral("*"));
    QCOMPARE(controls.value(QStringLiteral("publicKeyToken")), QStringLiteral("6595b64144ccf1df"));
    QCOMPARE(controls.value(QStringLiteral("language")), QStringLiteral("*"));
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "tst_desktop_files.moc"
