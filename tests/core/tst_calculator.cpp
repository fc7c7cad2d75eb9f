/*
 * Drives the calculator through a TestWindow with short scripts of user actions and checks what it
 * shows and stores afterwards. Each test slot has a _data slot that sets up the columns and adds a
 * table of ScriptRow entries, and every test slot then calls the same RunRow, so the cases differ
 * only in their tables. RunRow builds a new window, plays the script, then compares the display
 * and the named state fields. No window is shared between rows, so a row must do all its own
 * setup, such as choosing type and size.
 */
#include <QTest>

#include <cstddef>
#include <string>

#include "op_script.h"
#include "test_window.h"

using namespace ostracalc;
using namespace ostracalc::testing;

// Each row: a script of user actions (notation in support/op_script.h), the
// display text expected after it, and optionally state expectations.
struct ScriptRow {
    // Becomes the Qt Test data tag, which identifies the row in a failure report and can select it
    // on the command line.
    const char* name;
    // Besides actions, a script holds checks of its own: a word starting with > gives the display
    // expected at that point, so a long row can pin each step on the way.
    const char* script;
    // May use the repeat notation, as in 0{13}101 for thirteen zeros and then 101; RunRow expands
    // it before comparing.
    const char* display;
    // Space-separated Name=value pairs. A row names just the fields it is about; the default lets
    // a row stop after the display. EntryText= with nothing after it expects an empty entry.
    const char* state = "";
};

// Qt Test runs the private slots as tests and pairs each with the slot of the same name plus
// _data. A new group needs both slots here, spelled to match, or its rows are not picked up.
class CalculatorTest : public QObject {
    Q_OBJECT
private slots:
    void startAndClear_data();
    void startAndClear() { RunRow(); }
    void shownForms_data();
    void shownForms() { RunRow(); }
    void digitEntry_data();
    void digitEntry() { RunRow(); }
    void backspace_data();
    void backspace() { RunRow(); }
    void operators_data();
    void operators() { RunRow(); }
    void sizeAndType_data();
    void sizeAndType() { RunRow(); }
    void focusRule_data();
    void focusRule() { RunRow(); }
    void divisionByZeroSequences_data();
    void divisionByZeroSequences() { RunRow(); }

private:
    // The helpers stay out of the slots section, because Qt Test would otherwise try to run them
    // as tests.
    static void Columns();
    template <std::size_t N>
    static void AddRows(const ScriptRow (&rows)[N]) {
        // The array comes by reference so that N is deduced from the table, and rows can be added
        // without keeping a count.
        for (const ScriptRow& row : rows) {
            // Values must be streamed in the order Columns declares them, and with the same type,
            // QString.
            QTest::newRow(row.name) << QString::fromLatin1(row.script) << QString::fromLatin1(row.display)
                                    << QString::fromLatin1(row.state);
        }
    }
    static void RunRow();
};

// Must run before the first newRow of a table. The names and types here have to match the QFETCH
// lines in RunRow.
void CalculatorTest::Columns() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("state");
}

// Runs once for each row of the calling slot's table. The check macros return from this function
// alone on failure, not from the slot, which is harmless as long as the slot does nothing after
// the call.
void CalculatorTest::RunRow() {
    QFETCH(QString, script);
    QFETCH(QString, display);
    QFETCH(QString, state);
    TestWindow window;
    const ScriptResult result = RunScript(window, script.toStdString());
    // Checked first, since a script that failed midway makes the final display and state
    // meaningless.
    QVERIFY2(result.failure.empty(), result.failure.c_str());
    // Both sides are turned into QString so that a failure prints the two texts.
    QCOMPARE(QString::fromStdString(window.display), QString::fromStdString(ExpandRepeats(display.toStdString())));
    // Takes the script result as well as the window, and gathers the differences into one text, so
    // that a single failure can report several wrong fields.
    const std::string mismatches = CheckState(window, result, state.toStdString());
    QVERIFY2(mismatches.empty(), mismatches.c_str());
}

// Clear resets value, stored value, entry and pending operator, but keeps type, size and digit
// enabling. It shows a bare 0 in every type; the padded form, such as 00000 in Olp or sixteen
// zeros in Bin Word, returns with the next digit or =.
void CalculatorTest::startAndClear_data() {
    Columns();

    static const ScriptRow rows[] = {
        {"start", "", "0",
         "CurrentValue=0 StoredValue=0 PendingOp=none EntryText= NewEntry=0 HexDigitLimit=4 BitCount=16 "
         "type=0 size=2 focus=0 digits=11"},
        {"first digit after start", "1", "00001", "CurrentValue=1 StoredValue=0 EntryText=1 NewEntry=0"},
        {"Clear in Olp", "1 2 + 3 blur Clear", "0",
         "CurrentValue=0 StoredValue=0 PendingOp=none EntryText= NewEntry=0 HexDigitLimit=4 BitCount=16 focus=1"},
        {"Clear in Hex", "type:Hex 1 2 Clear", "0", "CurrentValue=0 EntryText="},
        {"Clear in Dec", "type:Dec 0 - 5 = Clear", "0", "CurrentValue=0 StoredValue=0 NewEntry=0"},
        {"Clear in Bin QWord", "type:Bin size:QWord 1 Clear", "0", "BitCount=64"},
        {"Clear in Bin Byte, then 1", "type:Bin size:Byte 1 0 1 Clear >0 1", "00000001", "CurrentValue=1"},
        {"Clear drops the pending operator", "type:Dec 5 + Clear 3 =", "3", "PendingOp=none StoredValue=3"},
        {"Clear keeps HexDigitLimit", "type:Hex size:DWord 1 Clear F{9}", "FFFFFFFF",
         "HexDigitLimit=8 BitCount=32 EntryText=F{8}"},
        {"Clear keeps type, size and digit enabling", "type:Bin size:Byte Clear", "0", "type=3 size=3 digits=00"},
        {"= after Clear in Olp", "Clear =", "00000", "NewEntry=1 PendingOp=none"},
        {"= after Clear in Hex", "type:Hex Clear =", "0"},
        {"= after Clear in Dec", "type:Dec Clear =", "0"},
        {"= after Clear in Bin", "type:Bin Clear =", "0{16}"},
    };
    AddRows(rows);
}

// Hex and Dec show the whole 64-bit value whatever the data size, while Bin shows only the lowest
// BitCount bits: 256 in Byte reads as eight zeros. Olp splits the low 16 bits into fields of 3, 3,
// 2, 4 and 4 bits, so FFFF is 111 111 11 1111 1111, shown as 773FF.
void CalculatorTest::shownForms_data() {
    Columns();

    static const ScriptRow rows[] = {
        {"Hex -1 in Byte shows all 64 bits", "type:Hex size:Byte 0 - 1 =", "F{16}", "CurrentValue=-1"},
        {"Hex 0", "type:Hex 0", "0"},
        {"Olp shows the low 16 bits of 65536", "type:Hex size:DWord 1 0 0 0 0 type:Olp", "00000",
         "CurrentValue=65536 size=1"},
        {"Olp shows -1 as 773FF", "0 - 1 =", "773FF", "CurrentValue=-1"},
        {"Bin QWord -1", "type:Bin size:QWord 0 - 1 =", "1{64}"},
        {"Bin Byte 256", "type:Bin size:Byte 1 0{8}", "0{8}", "CurrentValue=256"},
        {"Bin Word 5", "type:Bin 1 0 1", "0{13}101"},
        {"Bin DWord 4294967299", "type:Bin size:DWord 1 0{30} 1 1", "0{30}11", "CurrentValue=4294967299"},
        {"smallest value", "type:Hex size:QWord 8 0{15} >8000000000000000 type:Dec", "-9223372036854775808",
         "CurrentValue=-9223372036854775808"},
        {"Dec shows a product beyond the data size",
         "type:Dec size:Byte 2147483647 * 2147483647 =", "4611686014132420609"},
    };
    AddRows(rows);
}

// Olp digits weigh 8192, 1024, 256, 16 and 1, so 12345 gives 8192 + 2048 + 768 + 64 + 5 = 11077. A
// 9 is too big for the leading fields and carries over: 900 is 9 * 256 = 2304, shown as 02100, and
// 90000 is 73728, cut to 16 bits as 8192.
void CalculatorTest::digitEntry_data() {
    Columns();

    // Refusals differ by type. Olp and Hex drop a digit once the text is full; Dec keeps adding to
    // the text but leaves the value at the last one that fit, up to 2147483647; Bin reads the last
    // 64 characters. A digit the type refuses still opens a pending new entry, so 7 + A = adds 0,
    // whereas a code outside the digits leaves it pending.
    static const ScriptRow rows[] = {
        {"Olp: a sixth digit is refused", "Clear 1 >00001 2 >00012 3 >00123 4 5 >12345 6", "12345",
         "EntryText=12345 CurrentValue=11077 focus=1"},
        {"Olp: 9 runs over its field", "9 >00009 0 >00090 0 >02100 0 >11000 0", "10000",
         "CurrentValue=8192 EntryText=90000"},
        {"Olp under DWord still takes 5", "type:Hex size:DWord type:Olp 1 2 3 4 5 6", "12345",
         "EntryText=12345 CurrentValue=11077 HexDigitLimit=8"},
        {"Hex Word: a fifth digit is refused", "type:Hex 1 >1 2 >12 3 >123 4 >1234 5", "1234",
         "EntryText=1234 CurrentValue=4660"},
        {"Hex Byte: a third digit is refused", "type:Hex size:Byte F F F", "FF", "EntryText=FF CurrentValue=255"},
        {"Hex DWord: eight F", "type:Hex size:DWord F{8} >FFFFFFFF F >FFFFFFFF type:Dec", "4294967295",
         "CurrentValue=4294967295 EntryText=F{8}"},
        {"Hex QWord: sixteen F", "type:Hex size:QWord F{16} >F{16} F >F{16} type:Dec", "-1",
         "CurrentValue=-1 EntryText=F{16}"},
        {"Dec: 2147483647 is the largest", "type:Dec 2147483647 >2147483647 0", "2147483647",
         "CurrentValue=2147483647 EntryText=21474836470"},
        {"Dec: 2147483648 reads back the last value that fit", "type:Dec 2147483648", "214748364",
         "CurrentValue=214748364 EntryText=2147483648"},
        {"Dec: the limit holds in QWord", "type:Dec size:QWord 2147483648", "214748364", "CurrentValue=214748364"},
        {"Dec: a refused letter still starts the second operand", "type:Dec 7 + A >0 =", "7",
         "CurrentValue=7 StoredValue=7 EntryText="},
        {"Dec: a letter mid-entry changes nothing", "type:Dec 1 2 A", "12", "EntryText=12 CurrentValue=12"},
        {"Bin: a refused 2 still starts the second operand", "type:Bin 1 1 + 2 >0{16} =", "0{14}11",
         "CurrentValue=3 EntryText="},
        {"Bin: no length limit", "type:Bin size:Byte 1{9}", "1{8}", "CurrentValue=511 EntryText=1{9}"},
        {"Bin: only the last 64 characters count", "type:Bin size:QWord 1{70}", "1{64}",
         "CurrentValue=-1 EntryText=1{70}"},
        {"Bin: 1 and sixty-four 0 read as 0", "type:Bin size:QWord 1 0{64}", "0{64}", "CurrentValue=0"},
        {"codes outside the digits do nothing",
         "code:97 code:47 code:58 code:64 code:71 code:0 code:-1 code:304 code:321", "0",
         "EntryText= CurrentValue=0 focus=0"},
        {"a code outside the digits leaves a new entry pending", "type:Dec 5 + code:102", "5",
         "NewEntry=1 StoredValue=5 EntryText=5"},
        {"a new entry copies the value into StoredValue", "type:Dec 4 2 = 7", "7", "StoredValue=42 NewEntry=0"},
    };
    AddRows(rows);
}

// Backspace shortens EntryText and reads it again under the current type, even if it was typed in
// another: Hex 12 becomes the text 1, read as decimal 1. When the text is empty, Olp and Bin read
// 0 but Hex and Dec keep the value.
void CalculatorTest::backspace_data() {
    Columns();

    // A text that cannot be read also keeps the value: A in Dec, or more than 16 significant
    // digits in Hex. After 12 + 34 = the text is still 34, so Backspace gives 3, not 4.
    static const ScriptRow rows[] = {
        {"Olp after start", "BS", "00000", "CurrentValue=0 EntryText="},
        {"Bin Word after Clear", "type:Bin Clear BS", "0{16}"},
        {"Bin Byte after Clear", "type:Bin size:Byte Clear BS", "0{8}"},
        {"Hex after Clear", "type:Hex Clear BS", "0"},
        {"Dec after Clear", "type:Dec Clear BS", "0"},
        {"emptied Olp entry reads 0", "5 BS", "00000", "CurrentValue=0 EntryText="},
        {"emptied Bin entry reads 0", "type:Bin 1 BS", "0{16}", "CurrentValue=0 EntryText="},
        {"emptied Hex entry keeps the value", "type:Hex 5 BS", "5", "CurrentValue=5 EntryText="},
        {"emptied Dec entry keeps the value", "type:Dec 5 BS", "5", "CurrentValue=5 EntryText="},
        {"Dec: back within range after the limit", "type:Dec 2147483647 0 >2147483647 BS >2147483647 BS", "214748364",
         "CurrentValue=214748364 EntryText=214748364"},
        {"Hex: the old text is read without the new limit", "type:Hex size:DWord A B C D E >ABCDE size:Word >BCDE BS",
         "ABCD", "CurrentValue=43981 EntryText=ABCD HexDigitLimit=4"},
        {"Dec: a Hex text that is no number keeps the value", "type:Hex A 1 type:Dec >161 BS", "161",
         "CurrentValue=161 EntryText=A"},
        {"Dec: the Hex text is read as decimal", "type:Hex 1 2 type:Dec >18 BS", "1", "CurrentValue=1 EntryText=1"},
        {"Hex: a Bin text of 17 significant digits keeps the value", "type:Bin size:QWord 1 0{17} type:Hex >20000 BS",
         "20000", "CurrentValue=131072 EntryText=10{16}"},
        {"Hex: leading zeros of a Bin text count for nothing", "type:Bin size:QWord 0 1 0{16} type:Hex >10000 BS",
         "1000000000000000", "CurrentValue=1152921504606846976"},
        {"edits the operand typed last, then a new entry", "type:Dec 1 2 + 3 4 = >46 BS >3 5", "5",
         "StoredValue=3 CurrentValue=5 EntryText=5 NewEntry=0"},
        {"leaves NewEntry alone", "type:Dec 1 2 + BS", "1", "NewEntry=1 PendingOp=+ StoredValue=12 CurrentValue=1"},
    };
    AddRows(rows);
}

// Evaluation runs left to right with no precedence, and an operator with no second operand uses
// the first one twice. Division truncates toward zero, so -7 / 2 is -3 with remainder -1.
void CalculatorTest::operators_data() {
    Columns();

    // Sums and products are not cut to the data size, but rotations are, with the count taken
    // modulo the bit count: Byte 81 ROL 9 turns by 1 and gives 3, and a count of -1 acts as 7.
    // Even ROL 0 cuts, so 10001 in Word becomes 1.
    static const ScriptRow rows[] = {
        {"1 ROR 1 at start", "1 ROR 1 =", "40000", "CurrentValue=32768"},
        {"an operator shows nothing and records", "type:Dec 5 XOR", "5", "PendingOp=XOR StoredValue=5 NewEntry=1"},
        {"left to right", "type:Dec 2 + 3 * >5 4 =", "20", "PendingOp=none StoredValue=20 NewEntry=1"},
        {"5 + = uses the first operand twice", "type:Dec 5 + =", "10"},
        {"5 * =", "type:Dec 5 * =", "25"},
        {"5 - =", "type:Dec 5 - =", "0"},
        {"a second operator evaluates the first", "type:Dec 6 + * >12 2 =", "24"},
        {"= twice does not repeat", "type:Dec 2 + 3 = >5 =", "5", "PendingOp=none StoredValue=5"},
        {"negative quotient", "type:Dec 0 - 7 / >-7 2 =", "-3"},
        {"negative remainder", "type:Dec 0 - 7 % >-7 2 =", "-1"},
        {"Hex Word sum is not cut", "type:Hex F F F F + 1 =", "10000", "CurrentValue=65536"},
        {"Hex Word product is not cut", "type:Hex FFFF * FFFF =", "FFFE0001"},
        {"Hex Byte 96 ROL 3", "type:Hex size:Byte 9 6 ROL 3 =", "B4"},
        {"Hex Byte 81 ROL 9", "type:Hex size:Byte 8 1 ROL 9 =", "3"},
        {"Hex Word 1 ROL FFFF", "type:Hex 1 ROL F F F F =", "8000"},
        {"Bin Byte ROL 3", "type:Bin size:Byte 1 0 0 1 0 1 1 0 ROL 1 1 =", "10110100"},
        {"Bin Byte count -1 acts as 7", "type:Bin size:Byte 1 ROL 1{64} =", "10000000"},
        {"ROL 0 cuts the first operand", "type:Hex F F F F + 2 = >10001 ROL 0 =", "1"},
        {"Dec Word rotation is never negative", "type:Dec 0 - 1 ROL >-1 1 =", "65535"},
        {"Hex DWord 1 ROR 1", "type:Hex size:DWord 1 ROR 1 =", "80000000", "CurrentValue=2147483648"},
        {"QWord ROL rotates all 64 bits", "type:Hex size:QWord 1 0 0 0 0 0 0 0 0 ROL 1 =", "200000000",
         "CurrentValue=8589934592"},
        {"QWord 1 ROR 1", "type:Hex size:QWord 1 ROR 1 =", "8000000000000000", "CurrentValue=-9223372036854775808"},
        {"QWord count 65 acts as 1", "type:Dec size:QWord 1 ROL 6 5 =", "2"},
        {"QWord count 63", "type:Dec size:QWord 1 ROL 6 3 =", "-9223372036854775808"},
        {"the data size is read at evaluation", "type:Hex 1 ROR 1 size:Byte =", "80"},
        {"no data size: rotation gives the count", "type:Dec 9 ROL 2 size:-1 =", "2", "size=-1"},
    };
    AddRows(rows);
}

// A change of size or type masks the value to the current data size and makes the next digit start
// a new entry: 99999 in Word becomes 99999 - 65536 = 34463, or 869F. Choosing the item already
// selected does nothing.
void CalculatorTest::sizeAndType_data() {
    Columns();

    // Only a size change also copies the value into StoredValue. After 5 + 3 it therefore makes =
    // give 3 + 3 = 6, while a type change there and back still gives 5 + 3 = 8.
    static const ScriptRow rows[] = {
        {"Olp forces Word", "7 7 3 F F + 1 = >00000 size:QWord", "00000",
         "size=2 HexDigitLimit=4 BitCount=16 CurrentValue=0 StoredValue=0 NewEntry=1"},
        {"Olp chosen under DWord keeps DWord", "type:Hex size:DWord F{8} type:Olp", "773FF",
         "size=1 HexDigitLimit=8 BitCount=32 CurrentValue=4294967295"},
        {"then Byte gives Word, masked to 16 bits", "type:Hex size:DWord F{8} type:Olp size:Byte", "773FF",
         "size=2 HexDigitLimit=4 BitCount=16 CurrentValue=65535 StoredValue=65535"},
        {"masking is not undone",
         "type:Dec size:QWord 0 - 1 = size:DWord >4294967295 size:Word >65535 size:Byte >255 size:QWord", "255",
         "CurrentValue=255 StoredValue=255 HexDigitLimit=16 BitCount=64"},
        {"DWord drops bit 32", "type:Dec size:QWord 2147483647 * 2 = + 7 = >4294967301 size:DWord", "5",
         "CurrentValue=5 HexDigitLimit=8 BitCount=32"},
        {"display type change masks", "type:Dec 99999 >99999 type:Hex", "869F",
         "CurrentValue=34463 StoredValue=0 NewEntry=1"},
        {"re-choosing the selected items changes nothing", "type:Dec 99999 type:Dec size:Word", "99999",
         "CurrentValue=99999 StoredValue=0 NewEntry=0 EntryText=99999"},
        {"re-choosing Olp and Word after start", "type:Olp size:Word", "0", "NewEntry=0"},
        {"a size change makes the typed operand the first", "type:Dec 5 + 3 size:DWord", "3",
         "PendingOp=+ StoredValue=3 NewEntry=1"},
        {"5 + 3, size change, =", "type:Dec 5 + 3 size:DWord =", "6"},
        {"5 + 3, type change and back, =", "type:Dec 5 + 3 type:Hex type:Dec =", "8"},
        {"5 + 3, type change, 2, =", "type:Dec 5 + 3 type:Hex 2 =", "5"},
        {"size change under Bin uses the new BitCount", "type:Bin 1 0 1 size:Byte", "00000101",
         "BitCount=8 HexDigitLimit=2"},
        {"Bin enables only 0 and 1", "type:Bin", "0{16}", "digits=00"},
        {"Dec disables the letters", "type:Dec", "0", "digits=10"},
        {"Bin then Hex enables all", "type:Bin type:Hex", "0", "digits=11"},
        {"Bin then Olp enables all", "type:Bin type:Olp", "00000", "digits=11"},
        {"a size change keeps the rule of the type", "type:Dec size:Byte", "0", "digits=10 size=3"},
        {"no display type: nothing entered or shown", "type:Hex 5 type:-1 7", "5",
         "type=-1 EntryText=5 CurrentValue=5 digits=11"},
        {"no data size: the type change masks nothing", "type:Dec size:QWord 0 - 1 = size:-1 type:Hex", "F{16}",
         "size=-1 CurrentValue=-1"},
    };
    AddRows(rows);
}

// After blur, digits, operators, Backspace and Clear bring the focus back to the panel, even when
// the digit is refused for its type or length. The =, type and size actions leave it alone, as
// does a code that is no digit at all.
void CalculatorTest::focusRule_data() {
    Columns();

    static const ScriptRow rows[] = {
        {"a digit", "blur 5", "00005", "focus=1"},
        {"an operator", "5 blur +", "00005", "focus=1"},
        {"Backspace", "5 blur BS", "00000", "focus=1"},
        {"Clear", "blur Clear", "0", "focus=1"},
        {"a digit that finds the text full", "type:Hex size:Byte F F blur F", "FF", "focus=1"},
        {"a letter refused in Dec", "type:Dec 1 blur A", "1", "focus=1"},
        {"not =", "5 + 3 blur =", "00008", "focus=0"},
        {"not a display type change", "blur type:Hex", "0", "focus=0"},
        {"not a data size change", "type:Hex blur size:DWord", "0", "focus=0"},
        {"not the size forced by Olp", "blur size:Byte", "00000", "focus=0 size=2"},
        {"not a first-filter refusal", "5 blur code:97", "00005", "focus=0"},
    };
    AddRows(rows);
}

// A failed division keeps the operands, the operator and the open entry, so the user can go on
// typing the divisor. In 8 / 0 = 2 = the text runs on from 0 to 02, and the result is 8 / 2 = 4.
// An operator pressed at the failure is dropped: 8 % 0 ROL 3 = still computes 8 % 3 = 2.
void CalculatorTest::divisionByZeroSequences_data() {
    Columns();

    static const ScriptRow rows[] = {
        {"8 / 0 =, then 2 =", "type:Dec 8 / 0 = >0 2 >2 =", "4", "errors=1 PendingOp=none"},
        {"8 / 0 +, then 2 =", "type:Dec 8 / 0 + 2 =", "4", "errors=1 PendingOp=none"},
        {"0 / =", "type:Dec 0 / =", "0", "errors=1 PendingOp=/ StoredValue=0 NewEntry=1"},
        {"8 % 0 =, then 3 =", "type:Dec 8 % 0 = 3 =", "2", "errors=1"},
        {"= again fails again; Clear abandons", "type:Dec 8 / 0 = = Clear =", "0", "errors=2 PendingOp=none"},
        {"Clear abandons, then a new sum", "type:Dec 8 / 0 = Clear 5 + 1 =", "6", "errors=1"},
        // The failing action comes with the focus on the button panel (after a
        // digit) or elsewhere (blur); RunScript checks that it changed nothing.
        {"= away from the panel after 8 / 0", "type:Dec 8 / 0 blur = 2 =", "4", "errors=1"},
        {"+ away from the panel after 8 / 0", "type:Dec 8 / 0 blur + 2 =", "4", "errors=1"},
        {"ROL after 8 % 0", "type:Hex 8 % 0 ROL 3 =", "2", "errors=1"},
        {"ROL away from the panel after 8 % 0", "type:Hex 8 % 0 blur ROL 3 =", "2", "errors=1"},
        {"% after 8 % 0", "type:Hex 8 % 0 % 5 =", "3", "errors=1"},
        {"% away from the panel after 8 % 0", "type:Hex 8 % 0 blur % 5 =", "3", "errors=1"},
        {"= away from the panel after 0 /", "type:Dec 0 / blur = Clear =", "0", "errors=1"},
        {"INT64_MIN / 0", "type:Hex size:QWord 8 0{15} / 0 = 1 =", "8000000000000000", "errors=1"},
        {"INT64_MIN / 0 away from the panel", "type:Hex size:QWord 8 0{15} / 0 blur = 1 =", "8000000000000000",
         "errors=1"},
        {"a divisor emptied by Backspace", "type:Bin 1 0 0 0 / 1 BS = 1 0 =", "0{13}100", "errors=1"},
        {"a divisor emptied by Backspace, away from the panel", "type:Bin 1 0 0 0 / 1 BS blur = 1 0 =", "0{13}100",
         "errors=1"},
    };
    AddRows(rows);
}

// Generates a main that creates no application object. The moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(CalculatorTest)
#include "tst_calculator.moc"
