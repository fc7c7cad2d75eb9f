/*
 * Checks the conversions between integers and their Olp, Hex, Dec and Bin texts, in both
 * directions. Most tests are pairs: a _data slot lists inputs with the expected results, and the
 * slot of the same name runs once per row. The formatters are compared as text, the readers as
 * numbers or, for Hex and Dec, as a failure to read. One test closes the circle for Olp by
 * formatting each 16-bit word and reading it back.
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

// Copies the characters into a QString, so a temporary ValueText can be passed and QCOMPARE can
// print both texts when they differ.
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
    void hexRead_data();
    void hexRead();
    void decRead_data();
    void decRead();
};

// Olp cuts the low 16 bits, from the top, into fields of 3, 3, 2, 4 and 4 bits and writes one
// digit for each. The row 43981 is 0xABCD, in bits 101 010 11 1100 1101, which gives "523CD". Olp
// keeps its leading zeros, Hex and Dec do not.
void TextFormsTest::formsOfValue_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("olp");
    QTest::addColumn<QString>("hex");
    QTest::addColumn<QString>("dec");
    QTest::newRow("0") << qint64(0) << "00000"
                       << "0"
                       << "0";
    QTest::newRow("291") << qint64(291) << "00123"
                         << "123"
                         << "291";
    QTest::newRow("1024") << qint64(1024) << "01000"
                          << "400"
                          << "1024";
    QTest::newRow("4660") << qint64(4660) << "04234"
                          << "1234"
                          << "4660";
    QTest::newRow("12345") << qint64(12345) << "14039"
                           << "3039"
                           << "12345";
    QTest::newRow("32768") << qint64(32768) << "40000"
                           << "8000"
                           << "32768";
    QTest::newRow("43981") << qint64(43981) << "523CD"
                           << "ABCD"
                           << "43981";
    QTest::newRow("65535") << qint64(65535) << "773FF"
                           << "FFFF"
                           << "65535";
    QTest::newRow("65536 shows its low 16 bits in Olp") << qint64(65536) << "00000"
                                                        << "10000"
                                                        << "65536";
    // Hex shows a negative value as its full 64-bit two's complement, sixteen digits, while Dec
    // writes a sign. Olp sees only the low word, so -1 and 65535 look alike there.
    QTest::newRow("-1") << qint64(-1) << "773FF"
                        << "FFFFFFFFFFFFFFFF"
                        << "-1";
    QTest::newRow("-256") << qint64(-256) << "77300"
                          << "FFFFFFFFFFFFFF00"
                          << "-256";
    // The 64-bit extremes and their neighbours.
    QTest::newRow("INT64_MIN") << kMin << "00000"
                               << "8000000000000000"
                               << "-9223372036854775808";
    QTest::newRow("INT64_MIN + 1") << kMin + 1 << "00001"
                                   << "8000000000000001"
                                   << "-9223372036854775807";
    QTest::newRow("INT64_MAX") << kMax << "773FF"
                               << "7FFFFFFFFFFFFFFF"
                               << "9223372036854775807";
    // Widening keeps the sign here, so the upper half of the Hex form is all F; UINT32_MAX below
    // is positive and keeps an upper half of zeros, which Hex leaves out.
    QTest::newRow("INT32_MIN") << qint64(INT32_MIN) << "00000"
                               << "FFFFFFFF80000000"
                               << "-2147483648";
    QTest::newRow("UINT32_MAX") << qint64(UINT32_MAX) << "773FF"
                                << "FFFFFFFF"
                                << "4294967295";
    QTest::newRow("-10") << qint64(-10) << "773F6"
                         << "FFFFFFFFFFFFFFF6"
                         << "-10";
}

void TextFormsTest::formsOfValue() {
    QFETCH(qint64, value);
    QFETCH(QString, olp);
    QFETCH(QString, hex);
    QFETCH(QString, dec);
    // The cast keeps the low 16 bits, which is why 65536 gives "00000" in Olp; Hex and Dec get the
    // whole value.
    QCOMPARE(Q(OlpText(static_cast<std::uint16_t>(value))), olp);
    QCOMPARE(Q(HexText(value)), hex);
    QCOMPARE(Q(DecText(value)), dec);
}

// Bin shows exactly bitCount digits, taken from the low end of the value, with leading zeros kept
// and higher bits left out.
void TextFormsTest::binForm_data() {
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<QString>("bin");
    QTest::newRow("-1, 64 bits") << qint64(-1) << 64 << Repeat('1', 64);
    QTest::newRow("-1, 32 bits") << qint64(-1) << 32 << Repeat('1', 32);
    QTest::newRow("-1, 16 bits") << qint64(-1) << 16 << Repeat('1', 16);
    QTest::newRow("-1, 8 bits") << qint64(-1) << 8 << Repeat('1', 8);
    QTest::newRow("256, 8 bits hides bit 8") << qint64(256) << 8 << Repeat('0', 8);
    QTest::newRow("511, 8 bits") << qint64(511) << 8 << Repeat('1', 8);
    QTest::newRow("5, 16 bits") << qint64(5) << 16 << "0000000000000101";
    // 4294967299 is 2^32 + 3: at 32 bits just the final "11" remains, at 64 bits the 1 of bit 32
    // appears as well.
    QTest::newRow("4294967299, 32 bits hides bit 32") << qint64(4294967299) << 32 << Repeat('0', 30) + "11";
    QTest::newRow("4294967299, 64 bits") << qint64(4294967299) << 64 << Repeat('0', 31) + "1" + Repeat('0', 30) + "11";
    QTest::newRow("INT64_MIN, 64 bits") << kMin << 64 << "1" + Repeat('0', 63);
    QTest::newRow("INT64_MAX, 64 bits") << kMax << 64 << "0" + Repeat('1', 63);
    QTest::newRow("INT64_MIN, 32 bits") << kMin << 32 << Repeat('0', 32);
    QTest::newRow("0, 64 bits") << qint64(0) << 64 << Repeat('0', 64);
    // The halves hold different numbers, 1 and 2, so a formatter that swapped them would fail
    // here; a value such as -1 would not show it.
    QTest::newRow("high and low halves in order")
        << qint64(0x0000000100000002) << 64 << Repeat('0', 31) + "1" + Repeat('0', 30) + "10";
}

void TextFormsTest::binForm() {
    QFETCH(qint64, value);
    QFETCH(int, bitCount);
    QFETCH(QString, bin);
    QCOMPARE(Q(BinText(value, bitCount)), bin);
}

// The expected value is cast to char because QCOMPARE needs the same type on both sides; 10 gives
// 'A' and 15 gives 'F'.
void TextFormsTest::nibbleToLetter() {
    for (std::uint16_t n = 10; n <= 15; ++n) QCOMPARE(NibbleToLetter(n), static_cast<char>('A' + n - 10));
    // Any other number comes back as the character of that code.
    for (std::uint16_t n : {0, 9, 16, 48, 65, 127}) QCOMPARE(NibbleToLetter(n), static_cast<char>(n));
}

// Counted from the right, the five positions weigh 1, 16, 256, 1024 and 8192, and the digits times
// their weights are added up. "1234" is 1 * 1024 + 2 * 256 + 3 * 16 + 4 = 1588. A digit too large
// for its field is not refused; it carries into the fields above, so formatting the result can
// give a different text.
void TextFormsTest::parseOlp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("low16");
    QTest::addColumn<QString>("olpOfLow16");
    QTest::newRow("empty") << "" << 0 << 0 << "00000";
    QTest::newRow("12") << "12" << 18 << 18 << "00012";
    QTest::newRow("1234") << "1234" << 1588 << 1588 << "01234";
    QTest::newRow("12345") << "12345" << 11077 << 11077 << "12345";
    // 9 * 8192 = 73728 needs 17 bits. Less 65536 it leaves 8192, which Olp writes as "10000".
    QTest::newRow("90000 runs over into bit 16") << "90000" << 73728 << 8192 << "10000";
    // F is 15 in a field of 2 bits: 15 * 256 = 3840 spills into the next field and comes back as
    // "03300".
    QTest::newRow("00F00") << "00F00" << 3840 << 3840 << "03300";
    QTest::newRow("77777") << "77777" << 66423 << 887 << "00377";
    QTest::newRow("FFFFF is the largest") << "FFFFF" << 142335 << 11263 << "123FF";
    // Reading the last five digits gives 11 * 8192 + 3 * 1024 + 12 * 256 + 4 * 16 + 13 = 96333.
    QTest::newRow("1A2B3C4D reads only B3C4D") << "1A2B3C4D" << 96333 << 30797 << "3604D";
    // Characters other than "0".."9" and "A".."F" are dropped and take no position.
    QTest::newRow("lower case dropped") << "ab12" << 18 << 18 << "00012";
    QTest::newRow("separators dropped") << "1-2 3.4:5" << 11077 << 11077 << "12345";
    QTest::newRow("nothing readable") << "xyz" << 0 << 0 << "00000";
}

void TextFormsTest::parseOlp() {
    QFETCH(QString, text);
    QFETCH(int, result);
    QFETCH(int, low16);
    QFETCH(QString, olpOfLow16);
    const std::int32_t parsed = ParseOlp(text.toStdString());
    QCOMPARE(parsed, result);
    // The parser's result can exceed 16 bits, so the full number and its low word are checked
    // separately.
    QCOMPARE(parsed & 0xFFFF, low16);
    QCOMPARE(Q(OlpText(static_cast<std::uint16_t>(parsed))), olpOfLow16);
}

void TextFormsTest::olpRoundTripsEveryWord() {
    // The counter is wider than 16 bits because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
        const ValueText olp = OlpText(static_cast<std::uint16_t>(v));
        // A string_view owns no characters, so olp stays a named variable for as long as text is
        // read.
        const std::string_view text = olp.View();
        // Fields 3, 3, 2 bits wide can only show "0".."7", "0".."7", "0".."3".
        const bool shapeOk = text.size() == 5 && text[0] <= '7' && text[1] <= '7' && text[2] <= '3';
        // Reading back must give the same word for all 65536 values, so no two words share an Olp
        // text. The message is built only on failure.
        if (!shapeOk || ParseOlp(text) != static_cast<std::int32_t>(v)) {
            QFAIL(qPrintable(
                QStringLiteral("%1 formats as \"%2\", which reads back as %3").arg(v).arg(Q(olp)).arg(ParseOlp(text))));
        }
    }
}

// The text column is QByteArray so that bytes above 127 reach the parser unchanged.
void TextFormsTest::parseBin_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("empty") << QByteArray("") << qint64(0);
    QTest::newRow("blanks around are trimmed") << QByteArray("  101 ") << qint64(5);
    QTest::newRow("control characters around are trimmed") << QByteArray("\t\r\n11\x01\x1f") << qint64(3);
    QTest::newRow("only blanks") << QByteArray(" \t ") << qint64(0);
    // A foreign character inside still takes a position: "1x1" reads as 101, which is 5. ParseOlp,
    // in contrast, drops such characters.
    QTest::newRow("other characters count as 0") << QByteArray("1x1") << qint64(5);
    QTest::newRow("inner blank counts as 0") << QByteArray("1 1") << qint64(5);
    // The byte stays and counts as a final 0, so the text reads as 10, which is 2.
    QTest::newRow("a character above 127 is not trimmed") << QByteArray("1\xa0") << qint64(2);
    // The literal is split because "\xff1" would be taken as one longer hex escape. Where char is
    // signed this byte is negative, so a plain comparison with the blank would wrongly trim it.
    QTest::newRow("a leading character above 127 counts as 0") << QByteArray(
                                                                      "\xff"
                                                                      "1")
                                                               << qint64(1);
    QTest::newRow("sixty-four 1") << QByteArray(64, '1') << qint64(-1);
    QTest::newRow("sixty-five 1: the top bit falls off") << QByteArray(65, '1') << qint64(-1);
    QTest::newRow("1 and sixty-three 0") << QByteArray("1") + QByteArray(63, '0') << kMin;
    QTest::newRow("1 and sixty-four 0") << QByteArray("1") + QByteArray(64, '0') << qint64(0);
    // The last 64 characters are a 1 and sixty-three 0, so the 99 ones before them leave no trace.
    QTest::newRow("only the last 64 count") << QByteArray(100, '1') + QByteArray(63, '0') << kMin;
}

void TextFormsTest::parseBin() {
    QFETCH(QByteArray, text);
    QFETCH(qint64, value);
    QCOMPARE(ParseBin(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))), value);
}

// In the failing rows the value is a filler that hexRead does not compare.
void TextFormsTest::hexRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("empty fails") << "" << false << qint64(0);
    QTest::newRow("0") << "0" << true << qint64(0);
    QTest::newRow("12") << "12" << true << qint64(18);
    QTest::newRow("eight F") << "FFFFFFFF" << true << qint64(4294967295);
    QTest::newRow("sixteen F") << "FFFFFFFFFFFFFFFF" << true << qint64(-1);
    QTest::newRow("8 and fifteen 0") << "8000000000000000" << true << kMin;
    QTest::newRow("7 and fifteen F") << "7FFFFFFFFFFFFFFF" << true << kMax;
    // Twenty characters are accepted because the limit is on digits after the leading zeros, not
    // on the length of the text.
    QTest::newRow("leading zeros count for nothing") << "0000FFFFFFFFFFFFFFFF" << true << qint64(-1);
    QTest::newRow("seventeen digits fail") << "10000000000000000" << false << qint64(0);
    QTest::newRow("seventeen F fail") << "FFFFFFFFFFFFFFFFF" << false << qint64(0);
}

void TextFormsTest::hexRead() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<std::int64_t> read = HexRead(text.toStdString());
    QCOMPARE(read.has_value(), ok);
    // An empty optional must not be dereferenced, so the value is compared only where a result is
    // expected.
    if (ok) QCOMPARE(*read, value);
}

// Dec reads at most 2147483647, the largest signed 32-bit number, although the result type is 64
// bits wide. A larger number fails instead of wrapping or being cut off at the limit.
void TextFormsTest::decRead_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("empty fails") << "" << false << qint64(0);
    QTest::newRow("0") << "0" << true << qint64(0);
    QTest::newRow("leading zeros") << "000123" << true << qint64(123);
    QTest::newRow("2147483647 is the largest") << "2147483647" << true << qint64(2147483647);
    QTest::newRow("leading zeros before the largest") << "0002147483647" << true << qint64(2147483647);
    QTest::newRow("2147483648 fails") << "2147483648" << false << qint64(0);
    QTest::newRow("4294967295 fails") << "4294967295" << false << qint64(0);
    QTest::newRow("far beyond 64 bits fails") << "99999999999999999999999999" << false << qint64(0);
    QTest::newRow("a letter fails") << "A" << false << qint64(0);
    QTest::newRow("a letter after digits fails") << "12A" << false << qint64(0);
    QTest::newRow("a letter after too many digits fails") << "99999999999A" << false << qint64(0);
    // DecText writes "-1" for a negative value, but DecRead does not take it back: digits alone
    // are read.
    QTest::newRow("a sign fails") << "-1" << false << qint64(0);
}

void TextFormsTest::decRead() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    const std::optional<std::int64_t> read = DecRead(text.toStdString());
    QCOMPARE(read.has_value(), ok);
    if (ok) QCOMPARE(*read, value);
}

QTEST_APPLESS_MAIN(TextFormsTest)
#include "tst_text_forms.moc"
