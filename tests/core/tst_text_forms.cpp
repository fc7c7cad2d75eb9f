/*
 * Tests the conversions between 64-bit values and their Olp, hex, decimal and binary texts, in
 * both directions. Formatting is checked by tables of value and text, reading by tables of text
 * and value, and Olp also by a round trip over every 16-bit word. The tables include the limits of
 * each form, where digits are dropped, bits fall off or a read fails. Olp and binary reading turn
 * unknown characters into something harmless to the sum, while hex and decimal reading return an
 * optional that is empty on failure.
 */
#include <QTest>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "text_forms.h"

using namespace ostracalc;

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Copies the characters into a QString, so the result does not depend on the lifetime of the
// ValueText passed in.
QString Q(const ValueText& text) { return QString::fromLatin1(text.View()); }
QString Repeat(char c, int n) { return QString(n, QLatin1Char(c)); }

}  // namespace

class TextFormsTest : public QObject {
    Q_OBJECT
private slots:
    void formsOfValue_data();
    void formsOfValue();
    void binForm_data();
    void binForm();
    void nibbleToLetter();
    void parseOlp_data();
    void parseOlp();
    void olpRoundTripsEveryWord();
    void parseBin_data();
    void parseBin();
    void entryRead_data();
    void entryRead();
};

void TextFormsTest::formsOfValue_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("olp");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("dec");

    struct Row {
        const char* name;
        qint64 value;
        const char* olp;
        const char* hex;
        const char* dec;
    };
    // Olp splits a 16-bit word into fields of 3, 3 and 2 bits followed by two hex digits for the
    // low byte. 4660 is 1234 hex: the high byte 12 is 000 100 10 in binary, giving 0, 4 and 2,
    // then 34, so 04234.
    static const Row rows[] = {
        {"0", 0, "00000", "0", "0"},
        {"291", 291, "00123", "123", "291"},
        {"1024", 1024, "01000", "400", "1024"},
        {"4660", 4660, "04234", "1234", "4660"},
        {"12345", 12345, "14039", "3039", "12345"},
        {"32768", 32768, "40000", "8000", "32768"},
        {"43981", 43981, "523CD", "ABCD", "43981"},
        {"65535", 65535, "773FF", "FFFF", "65535"},
        {"65536 shows its low 16 bits in Olp", 65536, "00000", "10000", "65536"},
        {"-1", -1, "773FF", "FFFFFFFFFFFFFFFF", "-1"},
        {"-256", -256, "77300", "FFFFFFFFFFFFFF00", "-256"},
        // The 64-bit extremes and their neighbours.
        {"INT64_MIN", kMin, "00000", "8000000000000000", "-9223372036854775808"},
        {"INT64_MIN + 1", kMin + 1, "00001", "8000000000000001", "-9223372036854775807"},
        {"INT64_MAX", kMax, "773FF", "7FFFFFFFFFFFFFFF", "9223372036854775807"},
        {"INT32_MIN", INT32_MIN, "00000", "FFFFFFFF80000000", "-2147483648"},
        {"UINT32_MAX", UINT32_MAX, "773FF", "FFFFFFFF", "4294967295"},
        {"-10", -10, "773F6", "FFFFFFFFFFFFFFF6", "-10"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.value << QString(row.olp) << QString(row.hex) << QString(row.dec);
}

void TextFormsTest::formsOfValue() {
    QFETCH(qint64, value);
    QFETCH(QString, olp);
    QFETCH(QString, hex);
    QFETCH(QString, dec);
    // The cast keeps the low 16 bits, all that Olp shows: -256 becomes FF00 and reads 77300. The
    // hex and decimal forms get the full 64-bit value.
    QCOMPARE(Q(OlpText(static_cast<std::uint16_t>(value))), olp);
    QCOMPARE(Q(HexText(value)), hex);
    QCOMPARE(Q(DecText(value)), dec);
}

void TextFormsTest::binForm_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QString>("bin");

    struct Row {
        const char* name;
        qint64 value;
        int bitCount;
        QString bin;
    };
    // Not static like the plain tables, because the expected texts are QStrings put together by
    // Repeat at run time. 4294967299 is 2^32 + 3: its 32-bit form shows just the final 11, and its
    // 64-bit form has one more 1 after 31 zeros.
    const Row rows[] = {
        {"-1, 64 bits", -1, 64, Repeat('1', 64)},
        {"-1, 32 bits", -1, 32, Repeat('1', 32)},
        {"-1, 16 bits", -1, 16, Repeat('1', 16)},
        {"-1, 8 bits", -1, 8, Repeat('1', 8)},
        {"256, 8 bits hides bit 8", 256, 8, Repeat('0', 8)},
        {"511, 8 bits", 511, 8, Repeat('1', 8)},
        {"5, 16 bits", 5, 16, "0000000000000101"},
        {"4294967299, 32 bits hides bit 32", 4294967299, 32, Repeat('0', 30) + "11"},
        {"4294967299, 64 bits", 4294967299, 64, Repeat('0', 31) + "1" + Repeat('0', 30) + "11"},
        {"INT64_MIN, 64 bits", kMin, 64, "1" + Repeat('0', 63)},
        {"INT64_MAX, 64 bits", kMax, 64, "0" + Repeat('1', 63)},
        {"INT64_MIN, 32 bits", kMin, 32, Repeat('0', 32)},
        {"0, 64 bits", 0, 64, Repeat('0', 64)},
        {"high and low halves in order", 0x0000000100000002, 64, Repeat('0', 31) + "1" + Repeat('0', 30) + "10"},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.value << row.bitCount << row.bin;
}

void TextFormsTest::binForm() {
    QFETCH(qint64, value);
    QFETCH(int, bitCount);
    QFETCH(QString, bin);
    QCOMPARE(Q(BinText(value, bitCount)), bin);
}

void TextFormsTest::nibbleToLetter() {
    for (std::uint16_t n = 10; n <= 15; ++n) QCOMPARE(NibbleToLetter(n), static_cast<char>('A' + n - 10));
    // Any other number comes back as the character of that code.
    for (std::uint16_t n : {0, 9, 16, 48, 65, 127}) QCOMPARE(NibbleToLetter(n), static_cast<char>(n));
}

void TextFormsTest::parseOlp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("low16");
    QTest::addColumn<QString>("olpOfLow16");

    struct Row {
        const char* name;
        const char* text;
        int result;
        int low16;
        const char* olpOfLow16;
    };
    // The five positions weigh 8192, 1024, 256, 16 and 1, so 12345 is 8192 + 2048 + 768 + 64 + 5 =
    // 11077. A digit may be larger than its field and then carries into the next: 00F00 is 15 *
    // 256 = 3840, which formats as 03300. With more than five readable digits only the last five
    // count.
    static const Row rows[] = {
        {"empty", "", 0, 0, "00000"},
        {"12", "12", 18, 18, "00012"},
        {"1234", "1234", 1588, 1588, "01234"},
        {"12345", "12345", 11077, 11077, "12345"},
        {"90000 runs over into bit 16", "90000", 73728, 8192, "10000"},
        {"00F00", "00F00", 3840, 3840, "03300"},
        {"77777", "77777", 66423, 887, "00377"},
        {"FFFFF is the largest", "FFFFF", 142335, 11263, "123FF"},
        {"1A2B3C4D reads only B3C4D", "1A2B3C4D", 96333, 30797, "3604D"},
        // Characters other than "0".."9" and "A".."F" are dropped and take no position.
        {"lower case dropped", "ab12", 18, 18, "00012"},
        {"separators dropped", "1-2 3.4:5", 11077, 11077, "12345"},
        {"nothing readable", "xyz", 0, 0, "00000"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.text) << row.result << row.low16 << QString(row.olpOfLow16);
}

void TextFormsTest::parseOlp() {
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, low16);
    QFETCH(QString, olpOfLow16);
    // The result is wider than a word and may exceed 65535, so the low 16 bits are checked
    // separately: 90000 reads as 9 * 8192 = 73728, which leaves 8192.
    const std::int32_t parsed = ParseOlp(text.toStdString());
    QCOMPARE(parsed, result);
    QCOMPARE(parsed & 0xFFFF, low16);
    QCOMPARE(Q(OlpText(static_cast<std::uint16_t>(parsed))), olpOfLow16);
}

void TextFormsTest::olpRoundTripsEveryWord() {
    // The counter is 32 bits wide because a 16-bit one would wrap from FFFF to 0 and the loop
    // would never end.
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const ValueText olp = OlpText(static_cast<std::uint16_t>(v));
        const std::string_view text = olp.View();
        // Fields 3, 3, 2 bits wide can only show "0".."7", "0".."7", "0".."3".
        const bool shapeOk = text.size() == 5 && text[0] <= '7' && text[1] <= '7' && text[2] <= '3';
        if (!shapeOk || ParseOlp(text) != static_cast<std::int32_t>(v)) {
            QFAIL(qPrintable(
                QStringLiteral("%1 formats as \"%2\", which reads back as %3").arg(v).arg(Q(olp)).arg(ParseOlp(text))));
        }
    }
}

void TextFormsTest::parseBin_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");

    struct Row {
        const char* name;
        QByteArray text;
        qint64 value;
    };
    // The byte FF is joined to "1" in two pieces because a hex escape in a literal takes in every
    // hex digit that follows it. Each character that is left after trimming shifts the value by
    // one bit: 1x1 reads as 101 = 5, and a 1 followed by sixty-four zeros is pushed out, leaving
    // 0.
    const Row rows[] = {
        {"empty", QByteArray(""), 0},
        {"blanks around are trimmed", QByteArray("  101 "), 5},
        {"control characters around are trimmed", QByteArray("\t\r\n11\x01\x1f"), 3},
        {"only blanks", QByteArray(" \t "), 0},
        {"other characters count as 0", QByteArray("1x1"), 5},
        {"inner blank counts as 0", QByteArray("1 1"), 5},
        {"a character above 127 is not trimmed", QByteArray("1\xa0"), 2},
        {"a leading character above 127 counts as 0", QByteArray(1, '\xff') + "1", 1},
        {"sixty-four 1", QByteArray(64, '1'), -1},
        {"sixty-five 1: the top bit falls off", QByteArray(65, '1'), -1},
        {"1 and sixty-three 0", QByteArray("1") + QByteArray(63, '0'), kMin},
        {"1 and sixty-four 0", QByteArray("1") + QByteArray(64, '0'), 0},
        {"only the last 64 count", QByteArray(100, '1') + QByteArray(63, '0'), kMin},
    };
    for (const Row& row : rows) QTest::newRow(row.name) << row.text << row.value;
}

void TextFormsTest::parseBin() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);
    QCOMPARE(ParseBin(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))), value);
}

// Entry text read back as Hex or as Dec: one table, the reader a column.
void TextFormsTest::entryRead_data() {
    QTest::addColumn<bool>("hex");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");

    struct Row {
        bool hex;
        const char* name;
        const char* text;
        bool ok;
        qint64 value;
    };
    constexpr bool kHex = true, kDec = false;
    // HexRead takes up to sixteen digits after leading zeros as a bit pattern, so sixteen F are
    // -1. DecRead stops at 2147483647, the largest signed 32-bit number, and takes no sign. The
    // value in a failing row is only a filler and is not compared.
    static const Row rows[] = {
        {kHex, "empty fails", "", false, 0},
        {kHex, "0", "0", true, 0},
        {kHex, "12", "12", true, 18},
        {kHex, "eight F", "FFFFFFFF", true, 4294967295},
        {kHex, "sixteen F", "FFFFFFFFFFFFFFFF", true, -1},
        {kHex, "8 and fifteen 0", "8000000000000000", true, kMin},
        {kHex, "7 and fifteen F", "7FFFFFFFFFFFFFFF", true, kMax},
        {kHex, "leading zeros count for nothing", "0000FFFFFFFFFFFFFFFF", true, -1},
        {kHex, "seventeen digits fail", "10000000000000000", false, 0},
        {kHex, "seventeen F fail", "FFFFFFFFFFFFFFFFF", false, 0},
        {kDec, "empty fails", "", false, 0},
        {kDec, "0", "0", true, 0},
        {kDec, "leading zeros", "000123", true, 123},
        {kDec, "2147483647 is the largest", "2147483647", true, 2147483647},
        {kDec, "leading zeros before the largest", "0002147483647", true, 2147483647},
        {kDec, "2147483648 fails", "2147483648", false, 0},
        {kDec, "4294967295 fails", "4294967295", false, 0},
        {kDec, "far beyond 64 bits fails", "99999999999999999999999999", false, 0},
        {kDec, "a letter fails", "A", false, 0},
        {kDec, "a letter after digits fails", "12A", false, 0},
        {kDec, "a letter after too many digits fails", "99999999999A", false, 0},
        {kDec, "a sign fails", "-1", false, 0},
    };
    for (const Row& row : rows) {
        // addRow builds the row name from the format, which keeps rows such as "0" and "empty
        // fails" apart although both readers use them.
        QTest::addRow("%s: %s", row.hex ? "hex" : "dec", row.name)
            << row.hex << QString(row.text) << row.ok << row.value;
    }
}

void TextFormsTest::entryRead() {
    QFETCH(bool, hex);
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::string entry = text.toStdString();
    const std::optional<std::int64_t> read = hex ? HexRead(entry) : DecRead(entry);
    QCOMPARE(read.has_value(), ok);
    // Reading an empty optional would be undefined. The comparison before has already left the
    // slot on a mismatch, so ok being true means that a value is there.
    if (ok) QCOMPARE(*read, value);
}

QTEST_APPLESS_MAIN(TextFormsTest)
#include "tst_text_forms.moc"
