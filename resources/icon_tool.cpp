// Build-time converter from the project's XPM pictures to the files other
// platforms want: PNG for the hicolor icon theme (optionally enlarged pixel for
// pixel) and ICO for the Windows resource script.
//
//   ostracalc_icon_tool <input.xpm> <output.png> [size]
//   ostracalc_icon_tool <input.xpm> <output.ico>
//
// Qt's own ICO writer always stores 32-bit images; the pictures are 16-colour
// drawings, so the ICO is laid out here as a 4-bit image with the standard
// 16-colour palette and a transparency mask, the form Windows has always read.
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace {

// The standard 16-colour palette in its Windows order.
constexpr std::array<QRgb, 16> kPalette = {
    0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
    0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

std::optional<int> paletteIndex(QRgb colour) {
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        if (kPalette[i] == colour) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void appendLE16(QByteArray& out, std::uint16_t value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLE32(QByteArray& out, std::uint32_t value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// One-image icon file: ICONDIR, one ICONDIRENTRY, then a BITMAPINFOHEADER with
// the doubled height, the palette, the 4-bit colour rows and the 1-bit mask
// rows, both bottom-up and padded to whole 32-bit words.
std::optional<QByteArray> icoFromImage(const QImage& source, QString& error) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    if (width > 256 || height > 256) {
        error = QStringLiteral("an icon image is at most 256 x 256 pixels");
        return std::nullopt;
    }
    const int colourStride = ((width * 4 + 31) / 32) * 4;
    const int maskStride = ((width + 31) / 32) * 4;

    QByteArray colourRows(colourStride * height, '\0');
    QByteArray maskRows(maskStride * height, '\0');
    for (int y = 0; y < height; ++y) {
        const int row = height - 1 - y;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            int index = 0;
            if (qAlpha(pixel) == 0) {
                maskRows[row * maskStride + x / 8] =
                    static_cast<char>(maskRows[row * maskStride + x / 8] | (0x80 >> (x % 8)));
            } else if (const auto found = paletteIndex(pixel)) {
                index = *found;
            } else {
                error = QStringLiteral("pixel %1,%2 (#%3) is neither transparent nor a colour of the 16-colour palette")
                            .arg(x)
                            .arg(y)
                            .arg(pixel, 8, 16, QLatin1Char('0'));
                return std::nullopt;
            }
            char& cell = colourRows[row * colourStride + x / 2];
            cell = static_cast<char>(cell | (x % 2 == 0 ? index << 4 : index));
        }
    }

    constexpr std::uint32_t headerSize = 40;
    const auto imageSize =
        static_cast<std::uint32_t>(headerSize + 4 * kPalette.size() + colourRows.size() + maskRows.size());
    constexpr std::uint32_t imageOffset = 6 + 16;

    QByteArray ico;
    appendLE16(ico, 0);                                       // reserved
    appendLE16(ico, 1);                                       // type: icon
    appendLE16(ico, 1);                                       // image count
    ico.append(static_cast<char>(width == 256 ? 0 : width));  // 0 stands for 256
    ico.append(static_cast<char>(height == 256 ? 0 : height));
    ico.append(static_cast<char>(16));  // colours in the palette
    ico.append('\0');
    appendLE16(ico, 1);  // planes
    appendLE16(ico, 4);  // bits per pixel
    appendLE32(ico, imageSize);
    appendLE32(ico, imageOffset);

    appendLE32(ico, headerSize);
    appendLE32(ico, static_cast<std::uint32_t>(width));
    appendLE32(ico, static_cast<std::uint32_t>(2 * height));  // colour rows and mask rows
    appendLE16(ico, 1);
    appendLE16(ico, 4);
    appendLE32(ico, 0);  // no compression
    appendLE32(ico, static_cast<std::uint32_t>(colourRows.size() + maskRows.size()));
    appendLE32(ico, 0);
    appendLE32(ico, 0);
    appendLE32(ico, 0);  // palette of 2^4 entries
    appendLE32(ico, 0);
    for (const QRgb colour : kPalette) {
        ico.append(static_cast<char>(qBlue(colour)));
        ico.append(static_cast<char>(qGreen(colour)));
        ico.append(static_cast<char>(qRed(colour)));
        ico.append('\0');
    }
    ico.append(colourRows);
    ico.append(maskRows);
    return ico;
}

int fail(const QString& message) {
    std::fprintf(stderr, "ostracalc_icon_tool: %s\n", qPrintable(message));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        return fail(
            QStringLiteral("usage: ostracalc_icon_tool <input.xpm> <output.png> [size] | <input.xpm> <output.ico>"));
    }
    const QString input = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    QImage image;
    if (!image.load(input, "XPM")) {
        return fail(QStringLiteral("cannot read %1 as XPM").arg(input));
    }

    if (output.endsWith(QLatin1String(".ico"))) {
        if (argc == 4) {
            return fail(QStringLiteral("an icon keeps the picture's own size"));
        }
        QString error;
        const auto ico = icoFromImage(image, error);
        if (!ico) {
            return fail(QStringLiteral("%1: %2").arg(input, error));
        }
        QFile file(output);
        if (!file.open(QIODevice::WriteOnly) || file.write(*ico) != ico->size()) {
            return fail(QStringLiteral("cannot write %1").arg(output));
        }
        return 0;
    }

    if (argc == 4) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[3]).toInt(&ok);
        if (!ok || size <= 0 || size % image.width() != 0 || size % image.height() != 0) {
            return fail(
                QStringLiteral("size %1 is not a whole multiple of the picture").arg(QString::fromLocal8Bit(argv[3])));
        }
        // Whole multiples with no smoothing keep the drawing's hard pixel edges.
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    if (!image.convertToFormat(QImage::Format_ARGB32).save(output, "PNG")) {
        return fail(QStringLiteral("cannot write %1").arg(output));
    }
    return 0;
}
