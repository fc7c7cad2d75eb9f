/*
 * Tests the calculator's integer operators in two ways: tables of operands with known results, and
 * properties recomputed over many inputs. Evaluate gets an operator code, the left operand, the
 * right operand and a data size; its division results are also held against DivideSigned. The
 * rotation routines that work in place are called through a lookup by name, so a table row can
 * choose one. The property helpers return a text that is empty on success and otherwise names the
 * failing input. The slots share no changing state, so each can run alone.
 */
#include <QTest>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <type_traits>
#include <vector>

#include "calc_state.h"
#include "calculator.h"
#include "operators.h"
#include "rotations.h"
#include "text_forms.h"

using namespace ostracalc;

namespace {

constexpr qint64 kMin = std::numeric_limits<qint64>::min();
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// Negates in unsigned arithmetic because -INT64_MIN does not fit a signed 64-bit integer and would
// be undefined. For INT64_MIN the subtraction gives 2^63, its true magnitude.
std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Checks one division against its defining properties; returns an empty string when all hold.
QString DivisionFault(std::int64_t n, std::int64_t d) {
    // d must not be 0, since DivideSigned throws on it. Quotient and remainder are then taken as
    // unsigned, so that the product and sum below wrap modulo 2^64 instead of overflowing.
    const SignedQuotient qr = DivideSigned(n, d);
    const auto q = static_cast<std::uint64_t>(qr.quotient);
    const auto r = static_cast<std::uint64_t>(qr.remainder);
    QString fault;
    // The identity also holds for the one quotient that wraps: INT64_MIN / -1 gives 2^63 as
    // unsigned, times 2^64 - 1 is again 2^63 modulo 2^64, plus remainder 0 equals n. That pair has
    // to skip the comparison with the built-in operators further down, where n / d would be
    // undefined behaviour. The first property that fails is the one reported.
    if (q * static_cast<std::uint64_t>(d) + r != static_cast<std::uint64_t>(n))
        fault = "q*d + r != n";
    else if (Magnitude(qr.remainder) >= Magnitude(d))
        fault = "|r| >= |d|";
    else if (qr.remainder != 0 && (qr.remainder < 0) != (n < 0))
        fault = "r lacks the sign of n";
    // Away from INT64_MIN / -1 the machine's truncating division is an exact oracle.
    else if (!(n == kMin && d == -1) && (qr.quotient != n / d || qr.remainder != n % d))
        fault = "differs from n / d, n % d";
    else if (Evaluate(OpDiv, n, d, Word) != qr.quotient || Evaluate(OpMod, n, d, Word) != qr.remainder)
        fault = "Evaluate disagrees with DivideSigned";
    if (fault.isEmpty()) return fault;
    return QStringLiteral("%1 / %2 gave %3 rem %4: %5").arg(n).arg(d).arg(qr.quotient).arg(qr.remainder).arg(fault);
}

// Rotating a single set bit moves it by the count modulo the width of the data
// size, in the operator's direction.
QString SingleBitRotationFault(int dataSize, unsigned width) {
    // The shift is done on an unsigned 64-bit one, so k = 63 is valid too and gives INT64_MIN
    // after the cast.
    const auto bit = [](unsigned k) { return static_cast<std::int64_t>(std::uint64_t{1} << k); };
    for (unsigned k = 0; k < width; ++k) {
        // Takes every count an 8-bit counter can hold, which includes 0, exact multiples of the
        // width and many full turns.
        for (unsigned count = 0; count <= 255; ++count) {
            const unsigned n = count % width;
            // With width 8, bit 6 and count 3, ROL must land on (6 + 3) % 8 = 1 and ROR on (6 + 8
            // - 3) % 8 = 3. Adding the width first keeps the unsigned difference from going below
            // zero when n is greater than k. The comparison covers all 64 bits, so a narrow result
            // must come back zero-extended: bit 7 of a Byte is 128, not -128.
            if (Evaluate(OpRol, bit(k), count, dataSize) != bit((k + n) % width) ||
                Evaluate(OpRor, bit(k), count, dataSize) != bit((k + width - n) % width)) {
                return QStringLiteral("width %1, bit %2, count %3").arg(width).arg(k).arg(count);
            }
        }
    }
    return {};
}

// Each rotation routine takes a variable of its width by reference and an 8-bit
// count, and gives no result.
static_assert(std::is_same_v<decltype(&RorByte), void (*)(std::uint8_t&, std::uint8_t)>);
static_assert(std::is_same_v<decltype(&RolByte), void (*)(std::uint8_t&, std::uint8_t)>);
static_assert(std::is_same_v<decltype(&RorWord), void (*)(std::uint16_t&, std::uint8_t)>);
static_assert(std::is_same_v<decltype(&RolWord), void (*)(std::uint16_t&, std::uint8_t)>);
static_assert(std::is_same_v<decltype(&RorDWord), void (*)(std::uint32_t&, std::uint8_t)>);
static_assert(std::is_same_v<decltype(&RolDWord), void (*)(std::uint32_t&, std::uint8_t)>);

// Runs a routine on a variable of its width holding value; gives what the variable holds afterwards.
template <typename T>
quint32 Rotated(void (*routine)(T&, std::uint8_t), quint32 value, std::uint8_t count) {
    // T is deduced from the routine's signature alone, and the cast cuts value to that width. The
    // routine needs a real variable of exactly type T to bind its reference to; the return then
    // widens the result with zeros.
    auto variable = static_cast<T>(value);
    routine(variable, count);
    return variable;
}

// Turns the name held in a table row into a call. An unknown name ends the whole program through
// qFatal, which does not return, so a mistyped row cannot pass unnoticed. A new routine needs a
// branch here as well as its rows.
quint32 RunRoutine(const QString& name, quint32 value, std::uint8_t count) {
    if (name == "RorByte") return Rotated(RorByte, value, count);
    if (name == "RolByte") return Rotated(RolByte, value, count);
    if (name == "RorWord") return Rotated(RorWord, value, count);
    if (name == "RolWord") return Rotated(RolWord, value, count);
    if (name == "RorDWord") return Rotated(RorDWord, value, count);
    if (name == "RolDWord") return Rotated(RolDWord, value, count);
    qFatal("no rotation routine %s", qPrintable(name));
}

}  // namespace

// Qt Test runs the private slots in order of declaration. A slot with a partner ending in _data
// runs once for each row the partner adds; the others run once.
class OperatorsTest : public QObject {
    Q_OBJECT
private slots:
    void arithmetic_data();
    void arithmetic();
    void rotation_data();
    void rotation();
    void rotationRoutines_data();
    void rotationRoutines();
    void codesOutsideTheTableGiveTheSecondOperand();
    void rotationsMoveEachBit();
    void rotateLeftThenRightRestores();
    void divisionProperties();
    void divisionByZeroThrows();
};

void OperatorsTest::arithmetic_data() {
    QTest::addColumn<int>("op");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<qint64>("result");

    struct Row {
        const char* name;
        Operator op;
        qint64 stored;
        qint64 current;
        qint64 result;
    };
    // The bitwise rows are easier to follow in hex: 61680 is F0F0 and 65280 is FF00, so AND gives
    // F000 = 61440, OR gives FFF0 = 65520 and XOR gives 0FF0 = 4080. Division cuts towards zero
    // and the remainder takes the dividend's sign: -7 / 2 is -3 with -1 left, as -3 * 2 - 1 = -7.
    static const Row rows[] = {
        {"+ wraps past INT64_MAX", OpPlus, kMax, 1, kMin},
        {"0 - 1", OpMinus, 0, 1, -1},
        {"- wraps past INT64_MIN", OpMinus, kMin, 1, kMax},
        {"* drops the high bits", OpMult, 4294967296, 4294967296, 0},
        {"65535 * 65535", OpMult, 65535, 65535, 4294836225},
        {"-1 * -1", OpMult, -1, -1, 1},
        {"100 / 7", OpDiv, 100, 7, 14},
        {"100 % 7", OpMod, 100, 7, 2},
        {"-7 / 2", OpDiv, -7, 2, -3},
        {"-7 % 2", OpMod, -7, 2, -1},
        {"7 / -2", OpDiv, 7, -2, -3},
        {"7 % -2", OpMod, 7, -2, 1},
        {"-7 / -2", OpDiv, -7, -2, 3},
        {"-7 % -2", OpMod, -7, -2, -1},
        {"INT64_MIN / -1 wraps to itself", OpDiv, kMin, -1, kMin},
        {"INT64_MIN % -1", OpMod, kMin, -1, 0},
        {"AND", OpAnd, 61680, 65280, 61440},
        {"OR", OpOr, 61680, 65280, 65520},
        {"XOR", OpXor, 61680, 65280, 4080},
        // Bitwise operators work on all 64 bits.
        {"AND of negatives", OpAnd, -2, kMin + 1, kMin},
        {"XOR reaching the top bit", OpXor, kMax, -1, kMin},
    };
    // The operator goes in as int because the column was declared as int; Qt Test checks the type
    // of each streamed value against its column, and QFETCH must name the same type again.
    for (const Row& row : rows) QTest::newRow(row.name) << int(row.op) << row.stored << row.current << row.result;
}

// stored is the left operand and current the right one, so 100 and 7 with OpDiv give 14. Swapping
// them would go unseen in the rows whose operator is commutative.
void OperatorsTest::arithmetic() {
    QFETCH(int, op);
    QFETCH(qint64, stored);
    QFETCH(qint64, current);
    QFETCH(qint64, result);
    // Only rotations look at the data size; the rest must give the same in every size.
    for (int size : {QWord, DWord, Word, Byte}) {
        QCOMPARE(Evaluate(op, stored, current, size), result);
    }
}

void OperatorsTest::rotation_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("op");
    QTest::addColumn<qint64>("stored");
    QTest::addColumn<qint64>("current");
    QTest::addColumn<QString>("hex");

    struct Row {
        const char* name;
        int size;
        Operator op;
        qint64 stored;
        qint64 current;
        const char* hex;
    };
    // Byte ROL of 96 by 3 turns 10010110 into 10110100, which is B4. Counts are reduced to the
    // width, negative ones by their low bits: -1 acts as 7 in a Byte and as 31 in a DWord. The
    // stored value is cut to the size even when the count is 0, so 100 hex becomes 0 in a Byte.
    static const Row rows[] = {
        {"Byte ROL 96 by 3", Byte, OpRol, 0x96, 3, "B4"},
        {"Byte ROR 1 by 1", Byte, OpRor, 0x1, 1, "80"},
        {"Byte ROL 81 by 9 acts as 1", Byte, OpRol, 0x81, 9, "3"},
        {"Byte ROR 100 by 0 cuts to 8 bits", Byte, OpRor, 0x100, 0, "0"},
        {"Word ROL 8001 by 4", Word, OpRol, 0x8001, 4, "18"},
        {"Word ROR 1234 by 20 acts as 4", Word, OpRor, 0x1234, 20, "4123"},
        {"Word ROL 1 by 65535 acts as 15", Word, OpRol, 1, 65535, "8000"},
        {"Word ROL -1 by 1", Word, OpRol, -1, 1, "FFFF"},
        {"DWord ROR 1 by 1", DWord, OpRor, 1, 1, "80000000"},
        {"DWord ROL 80000001 by 33 acts as 1", DWord, OpRol, 0x80000001, 33, "3"},
        {"DWord ROR 123456789 by 0", DWord, OpRor, 0x123456789, 0, "23456789"},
        {"Byte ROL 1 by -1 acts as 7", Byte, OpRol, 1, -1, "80"},
        {"DWord ROR 1 by -1 acts as 31", DWord, OpRor, 1, -1, "2"},
        // QWord rotates all 64 bits by the count's low 6 bits.
        {"QWord ROL 100000000 by 1", QWord, OpRol, 4294967296, 1, "200000000"},
        {"QWord ROR 1 by 1", QWord, OpRor, 1, 1, "8000000000000000"},
        {"QWord ROL 8000000000000001 by 65 acts as 1", QWord, OpRol, kMin + 1, 65, "3"},
        {"QWord ROL 1 by -1 acts as 63", QWord, OpRol, 1, -1, "8000000000000000"},
        {"QWord ROR by 0 keeps all bits", QWord, OpRor, 0x123456789ABCDEF0, 0, "123456789ABCDEF0"},
        {"QWord ROR by 256 acts as 0", QWord, OpRor, -2, 256, "FFFFFFFFFFFFFFFE"},
        {"QWord ROL by 32 swaps the halves", QWord, OpRol, 0x0000000100000002, 32, "200000001"},
        // No size selected: the rotation leaves the second operand as it is.
        {"no data size", -1, OpRol, 9, 2, "2"},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << row.size << int(row.op) << row.stored << row.current << QString(row.hex);
}

void OperatorsTest::rotation() {
    QFETCH(int, size);
    QFETCH(int, op);
    QFETCH(qint64, stored);
    QFETCH(qint64, current);
    QFETCH(QString, hex);
    // The result is compared as hex text without leading zeros, so a row can state a pattern with
    // the top bit set, such as 8000000000000000, without a negative number. This makes the test
    // depend on HexText as well as on Evaluate.
    QCOMPARE(QString::fromLatin1(HexText(Evaluate(op, stored, current, size)).View()), hex);
}

void OperatorsTest::rotationRoutines_data() {
    QTest::addColumn<QString>("routine");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint32>("rotated");

    // Each pattern has its top and bottom bits set and reads differently after
    // every rotation by 1: a bit dropped at either end, or a rotation the wrong
    // way, changes the result. Counts of 0 and the width change nothing; the
    // width + 1 and 255 act as 1 and the width - 1.
    struct Row {
        const char* name;
        const char* routine;
        quint32 value;
        int count;
        quint32 rotated;
    };
    // B1 is 10110001: one step right gives 11011000 = D8, one step left gives 01100011 = 63. Count
    // 255 leaves 7 modulo 8, and seven steps right equal one step left, so RorByte by 255 gives 63
    // again. For the wider routines 255 leaves 15 and 31.
    static const Row rows[] = {
        {"RorByte B1 by 0", "RorByte", 0xB1u, 0, 0xB1u},
        {"RorByte B1 by 1", "RorByte", 0xB1u, 1, 0xD8u},
        {"RorByte B1 by 7", "RorByte", 0xB1u, 7, 0x63u},
        {"RorByte B1 by 8", "RorByte", 0xB1u, 8, 0xB1u},
        {"RorByte B1 by 9", "RorByte", 0xB1u, 9, 0xD8u},
        {"RorByte B1 by 255", "RorByte", 0xB1u, 255, 0x63u},
        {"RolByte B1 by 0", "RolByte", 0xB1u, 0, 0xB1u},
        {"RolByte B1 by 1", "RolByte", 0xB1u, 1, 0x63u},
        {"RolByte B1 by 7", "RolByte", 0xB1u, 7, 0xD8u},
        {"RolByte B1 by 8", "RolByte", 0xB1u, 8, 0xB1u},
        {"RolByte B1 by 9", "RolByte", 0xB1u, 9, 0x63u},
        {"RolByte B1 by 255", "RolByte", 0xB1u, 255, 0xD8u},
        {"RorWord C0A1 by 0", "RorWord", 0xC0A1u, 0, 0xC0A1u},
        {"RorWord C0A1 by 1", "RorWord", 0xC0A1u, 1, 0xE050u},
        {"RorWord C0A1 by 15", "RorWord", 0xC0A1u, 15, 0x8143u},
        {"RorWord C0A1 by 16", "RorWord", 0xC0A1u, 16, 0xC0A1u},
        {"RorWord C0A1 by 17", "RorWord", 0xC0A1u, 17, 0xE050u},
        {"RorWord C0A1 by 255", "RorWord", 0xC0A1u, 255, 0x8143u},
        {"RolWord C0A1 by 0", "RolWord", 0xC0A1u, 0, 0xC0A1u},
        {"RolWord C0A1 by 1", "RolWord", 0xC0A1u, 1, 0x8143u},
        {"RolWord C0A1 by 15", "RolWord", 0xC0A1u, 15, 0xE050u},
        {"RolWord C0A1 by 16", "RolWord", 0xC0A1u, 16, 0xC0A1u},
        {"RolWord C0A1 by 17", "RolWord", 0xC0A1u, 17, 0x8143u},
        {"RolWord C0A1 by 255", "RolWord", 0xC0A1u, 255, 0xE050u},
        {"RorDWord 9A3C0F61 by 0", "RorDWord", 0x9A3C0F61u, 0, 0x9A3C0F61u},
        {"RorDWord 9A3C0F61 by 1", "RorDWord", 0x9A3C0F61u, 1, 0xCD1E07B0u},
        {"RorDWord 9A3C0F61 by 31", "RorDWord", 0x9A3C0F61u, 31, 0x34781EC3u},
        {"RorDWord 9A3C0F61 by 32", "RorDWord", 0x9A3C0F61u, 32, 0x9A3C0F61u},
        {"RorDWord 9A3C0F61 by 33", "RorDWord", 0x9A3C0F61u, 33, 0xCD1E07B0u},
        {"RorDWord 9A3C0F61 by 255", "RorDWord", 0x9A3C0F61u, 255, 0x34781EC3u},
        {"RolDWord 9A3C0F61 by 0", "RolDWord", 0x9A3C0F61u, 0, 0x9A3C0F61u},
        {"RolDWord 9A3C0F61 by 1", "RolDWord", 0x9A3C0F61u, 1, 0x34781EC3u},
        {"RolDWord 9A3C0F61 by 31", "RolDWord", 0x9A3C0F61u, 31, 0xCD1E07B0u},
        {"RolDWord 9A3C0F61 by 32", "RolDWord", 0x9A3C0F61u, 32, 0x9A3C0F61u},
        {"RolDWord 9A3C0F61 by 33", "RolDWord", 0x9A3C0F61u, 33, 0x34781EC3u},
        {"RolDWord 9A3C0F61 by 255", "RolDWord", 0x9A3C0F61u, 255, 0xCD1E07B0u},
    };
    for (const Row& row : rows)
        QTest::newRow(row.name) << QString(row.routine) << row.value << row.count << row.rotated;
}

void OperatorsTest::rotationRoutines() {
    QFETCH(QString, routine);
    QFETCH(quint32, value);
    QFETCH(int, count);
    QFETCH(quint32, rotated);
    // The counts in the table lie between 0 and 255, so the cast keeps them. A row with 256 would
    // run as a count of 0.
    QCOMPARE(RunRoutine(routine, value, static_cast<std::uint8_t>(count)), rotated);
}

void OperatorsTest::codesOutsideTheTableGiveTheSecondOperand() {
    for (std::int32_t op : {-1, 10, 255, std::numeric_limits<std::int32_t>::min()}) {
        QCOMPARE(Evaluate(op, 12, 34, Word), qint64(34));
        // A zero operand must come back as 0 too: an unknown code must not end in the
        // DivisionByZero that OpDiv and OpMod raise.
        QCOMPARE(Evaluate(op, 12, 0, Word), qint64(0));
    }
}

void OperatorsTest::rotationsMoveEachBit() {
    // The list is built before the loop starts, so all four sizes are scanned first, and the first
    // one with a non-empty text fails the test. Each size has to be paired with its own width in
    // bits.
    for (const QString& fault : {SingleBitRotationFault(Byte, 8), SingleBitRotationFault(Word, 16),
                                 SingleBitRotationFault(DWord, 32), SingleBitRotationFault(QWord, 64)}) {
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

void OperatorsTest::rotateLeftThenRightRestores() {
    // The cast on FEDCBA9876543210 is required: the constant is above INT64_MAX, and a braced list
    // refuses a narrowing conversion.
    const std::vector<std::int64_t> values{0,
                                           1,
                                           -1,
                                           kMin,
                                           kMax,
                                           0x0123456789ABCDEF,
                                           static_cast<std::int64_t>(0xFEDCBA9876543210),
                                           0x5555555555555555,
                                           0x00000000DEADBEEF,
                                           0x80,
                                           0x8000,
                                           0x80000000};
    // The data size itself is the index, so the order of the masks must follow the numeric values
    // of QWord, DWord, Word and Byte. The first mask, -1, keeps all 64 bits.
    const std::vector<std::int64_t> widthMask{-1, 0xFFFFFFFF, 0xFFFF, 0xFF};  // by data size
    for (int size : {QWord, DWord, Word, Byte}) {
        for (std::int64_t v : values) {
            for (int count = 0; count <= 255; ++count) {
                const std::int64_t rotated = Evaluate(OpRol, v, count, size);
                const std::int64_t back = Evaluate(OpRor, rotated, count, size);
                // Only the bits inside the width can be restored. For -1 in a Byte the way back
                // must give 255, not -1.
                const std::int64_t inWidth = v & widthMask[static_cast<std::size_t>(size)];
                const bool fits = (rotated & ~widthMask[static_cast<std::size_t>(size)]) == 0;
                // ROL and ROR could undo each other and still spoil the value in between, so the
                // rotated value is checked on its own: nothing outside the width and the same
                // number of set bits. std::popcount accepts unsigned types only, hence the casts.
                const bool keepsBits = std::popcount(static_cast<std::uint64_t>(rotated)) ==
                                       std::popcount(static_cast<std::uint64_t>(inWidth));
                if (back != inWidth || !fits || !keepsBits) {
                    QFAIL(qPrintable(QStringLiteral("size %1, value %2, count %3: ROL gave %4, ROR back gave %5")
                                         .arg(size)
                                         .arg(v)
                                         .arg(count)
                                         .arg(rotated)
                                         .arg(back)));
                }
            }
        }
    }
}

void OperatorsTest::divisionProperties() {
    const std::vector<std::int64_t> extremes{0, 1, -1, 2, -2, 7, -7, kMin, kMin + 1, kMax, kMax - 1};
    for (std::int64_t n : extremes) {
        for (std::int64_t d : extremes) {
            // Zero stays in the list as a dividend but is skipped as a divisor, because
            // DivideSigned throws on it.
            if (d == 0) continue;
            const QString fault = DivisionFault(n, d);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
    // Random magnitudes of every bit length, both signs, from a fixed seed.
    std::mt19937_64 random(20240611);
    auto draw = [&random] {
        // A plain 64-bit draw is below 2^48 only once in 65536 times, so nearly all quotients
        // would be tiny. Shifting right by 0 to 63 spreads the operands over short and long
        // numbers; a shift of 63 leaves just 0 or 1.
        const std::uint64_t bits = random() >> (random() % 64);
        return static_cast<std::int64_t>((random() & 1) != 0 ? 0 - bits : bits);
    };
    // The seed fixes the whole sequence, so a failing pair comes up again on the next run. Another
    // call of draw in this loop would change every pair after it.
    for (int i = 0; i < 200000; ++i) {
        const std::int64_t n = draw();
        std::int64_t d = draw();
        // draw can give 0, for example after a shift by 63, and a divisor of 0 would throw.
        if (d == 0) d = 1;
        const QString fault = DivisionFault(n, d);
        if (!fault.isEmpty()) QFAIL(qPrintable(fault));
    }
}

void OperatorsTest::divisionByZeroThrows() {
    for (const std::int64_t n : std::vector<std::int64_t>{0, 8, -8, kMin, kMax}) {
        for (std::int32_t op : {OpDiv, OpMod}) {
            try {
                // The result is not needed: reaching the next statement already means that nothing
                // was thrown. The handler takes DivisionByZero only and also pins its message
                // text.
                Evaluate(op, n, 0, Word);
                QFAIL(qPrintable(QStringLiteral("%1 by 0 with operator %2 did not throw").arg(n).arg(op)));
            } catch (const DivisionByZero& e) {
                QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Division by zero"));
            }
        }
        QVERIFY_THROWS_EXCEPTION(DivisionByZero, DivideSigned(n, 0));
        // A zero second operand is an error only for "/" and "%".
        QCOMPARE(Evaluate(OpPlus, n, 0, Word), n);
        // QWord is needed here because a narrower size cuts the operand even for a count of 0:
        // INT64_MIN would come back as 0 in a Word.
        QCOMPARE(Evaluate(OpRor, n, 0, QWord), n);
    }
}

// Generates a main without an application object. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(OperatorsTest)
#include "tst_operators.moc"
