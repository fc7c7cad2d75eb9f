// Drives a Calculator through the Qt-free TestWindow with a sequence of user
// actions decoded from the input, and after every action compares it with a
// small model of the calculator written from the behaviour alone. The model's
// text forms and reads use the standard library, not the core's routines, so a
// fault in either shows up as a disagreement. Any disagreement aborts, which
// libFuzzer reports as a crash and saves the input.
//
// Input format, one action per byte, so that hand-written seeds stay readable:
//   '0'..'9', 'A'..'F'    EnterDigit with that character code
//   'k' b0 b1 b2 b3       EnterDigit with the little-endian int32 b0..b3 (any code;
//                         missing bytes at the end of the input count as 0)
//   'r' 'l' '&' '|' '^' '+' '-' '*' '/' '%'
//                         operators ROR ROL AND OR XOR + - * / %
//   '='  equals           'c'  Clear           '<'  Backspace
//   't' n                 choose display type n % 4 (0 Olp, 1 Hex, 2 Dec, 3 Bin)
//   'z' n                 choose data size n % 4 (0 QWord, 1 DWord, 2 Word, 3 Byte)
//   any other byte b      EnterDigit(b): codes the first filter must refuse
// ASCII '0'..'3' are 0..3 modulo 4, so "t2" chooses Dec and "z3" chooses Byte.

#include <bit>
#include <bitset>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "calc_state.h"
#include "calculator.h"
#include "input_codes.h"
#include "operators.h"
#include "test_window.h"
#include "text_forms.h"

namespace {

using ostracalc::Bin;
using ostracalc::Byte;
using ostracalc::CalcState;
using ostracalc::Dec;
using ostracalc::Describe;
using ostracalc::DWord;
using ostracalc::Hex;
using ostracalc::IsDigitCode;
using ostracalc::IsOperatorCode;
using ostracalc::Olp;
using ostracalc::QWord;
using ostracalc::Word;

using u64 = std::uint64_t;

// ---- Reference text forms and reads ----

std::string RefOlpText(std::uint16_t v) {
    constexpr char kHex[] = "0123456789ABCDEF";
    // The braces build a string of exactly five characters. Each mask is at most 15, so the index
    // stays within the sixteen digits.
    return {kHex[(v >> 13) & 7], kHex[(v >> 10) & 7], kHex[(v >> 8) & 3], kHex[(v >> 4) & 15], kHex[v & 15]};
}

std::string RefHexText(std::int64_t v) {
    char buffer[16];
    // The unsigned cast prevents a minus sign, and 64 bits need at most 16 hex digits, so the
    // buffer cannot be too small. to_chars writes lower case, hence the loop below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<u64>(v), 16);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

std::string RefDecText(std::int64_t v) {
    // The longest result is the smallest value, 20 characters with its minus sign. to_chars adds
    // no terminator, so the end comes from result.ptr.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, result.ptr);
}

std::string RefBinText(std::int64_t v, std::int32_t bitCount) {
    const std::string all = std::bitset<64>(static_cast<u64>(v)).to_string();
    // to_string puts the most significant bit first, so the low bits are the tail. bitCount must
    // lie in 0..64: a larger one would wrap the start position and make substr throw.
    return all.substr(all.size() - static_cast<std::size_t>(bitCount));
}

std::string RefText(std::int64_t v, int displayType, std::int32_t bitCount) {
    switch (displayType) {
        case Olp: return RefOlpText(static_cast<std::uint16_t>(v));
        case Hex: return RefHexText(v);
        case Dec: return RefDecText(v);
        default: return RefBinText(v, bitCount);
    }
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The last five hex digits, weighted 1, 16, 256, 1024, 8192 from the right; low 16 bits kept.
std::int64_t RefOlpRead(std::string_view text) {
    constexpr int kWeights[5] = {1, 16, 256, 1024, 8192};
    int sum = 0;
    int position = 0;
    // The decrement sits in the condition so that the body sees size - 1 down to 0; an unsigned
    // index tested with >= 0 would never stop.
    for (std::size_t i = text.size(); i-- > 0 && position < 5;) {
        const int digit = HexValue(text[i]);
        if (digit >= 0) sum += digit * kWeights[position++];
    }
    // The mask matters when a digit is wider than its field: "FFFFF" sums to 142335, and its low
    // 16 bits are 11263, or 0x2BFF.
    return sum & 0xFFFF;
}

// Entry text holds no blanks, so there is nothing to trim: the last 64 characters, '1' a set bit.
std::int64_t RefBinRead(std::string_view text) {
    if (text.size() > 64) text.remove_prefix(text.size() - 64);
    std::bitset<64> bits;
    // Shifting first makes room at bit 0 for the new character: "101" passes through 1 and 2 to 5.
    for (char c : text) bits = (bits << 1).set(0, c == '1');
    return static_cast<std::int64_t>(bits.to_ullong());
}

std::optional<std::int64_t> RefHexRead(std::string_view text) {
    u64 value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // An empty text or an overflow shows in ec. A bad character after good ones does not, because
    // from_chars just stops there, so the end pointer has to be compared too.
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<std::int64_t> RefDecRead(std::string_view text) {
    u64 value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size()) return std::nullopt;
    // The read itself is 64 bits wide, so the limit of the entry is applied afterwards: 2147483647
    // passes and 2147483648 fails.
    if (value > static_cast<u64>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

// ---- Reference evaluation ----

std::int64_t RefMask(std::int64_t v, int dataSize) {
    // The bits above the size are cleared and the sign is not extended: -1 becomes 255 under Byte
    // and 65535 under Word.
    const auto bits = static_cast<u64>(v);
    switch (dataSize) {
        case DWord: return static_cast<std::int64_t>(bits & 0xFFFFFFFFu);
        case Word: return static_cast<std::int64_t>(bits & 0xFFFFu);
        case Byte: return static_cast<std::int64_t>(bits & 0xFFu);
        default: return v;
    }
}

template <typename T>
std::int64_t RefRotate(bool left, std::int64_t stored, std::int64_t current) {
    // The count is the low byte of the second operand; every width divides 256.
    const int count = static_cast<std::uint8_t>(current);
    // T is unsigned: this cast drops the bits above the width before rotating, and the cast back
    // fills them with zeros. As a byte, 0x181 rotated left by 1 is 0x81 turned into 0x03.
    const auto v = static_cast<T>(stored);
    return static_cast<std::int64_t>(left ? std::rotl(v, count) : std::rotr(v, count));
}

// a is the stored operand and b the current one. A zero b must be ruled out before "/" or "%" gets
// here, as Model::Equals does, since the built-in division is undefined for it.
std::int64_t RefEvaluate(std::int32_t op, std::int64_t a, std::int64_t b, int dataSize) {
    // Sums, differences and products are taken on unsigned copies, where overflow wraps by
    // definition; on signed values it would be undefined.
    const auto ua = static_cast<u64>(a);
    const auto ub = static_cast<u64>(b);
    const bool left = op == ostracalc::OpRol;
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    switch (op) {
        case ostracalc::OpRor:
        case ostracalc::OpRol:
            switch (dataSize) {
                case QWord: return RefRotate<std::uint64_t>(left, a, b);
                case DWord: return RefRotate<std::uint32_t>(left, a, b);
                case Word: return RefRotate<std::uint16_t>(left, a, b);
                default: return RefRotate<std::uint8_t>(left, a, b);
            }
        case ostracalc::OpAnd: return static_cast<std::int64_t>(ua & ub);
        case ostracalc::OpOr: return static_cast<std::int64_t>(ua | ub);
        case ostracalc::OpXor: return static_cast<std::int64_t>(ua ^ ub);
        case ostracalc::OpPlus: return static_cast<std::int64_t>(ua + ub);
        case ostracalc::OpMinus: return static_cast<std::int64_t>(ua - ub);
        case ostracalc::OpMult: return static_cast<std::int64_t>(ua * ub);
        // The machine's division truncates toward zero too; only the smallest value by -1
        // overflows it, and the calculator wraps that quotient to itself with remainder 0.
        case ostracalc::OpDiv: return a == kMin && b == -1 ? kMin : a / b;
        // The remainder needs the same exception as the quotient: C++ leaves a % b undefined
        // whenever a / b does not fit.
        case ostracalc::OpMod: return a == kMin && b == -1 ? 0 : a % b;
        default: return b;
    }
}

// ---- The model ----

struct Model {
    // The state is compared whole with the calculator's after every action. The other members
    // model what the window holds: the two selections, the display text and the focus. Their
    // starting values are checked too, before the first action.
    CalcState state;
    int displayType = Olp;
    int dataSize = Word;
    std::string display = "0";
    bool zeroWrittenDirectly = true;  // "0" from start or Clear, not from ShowValue
    bool focusMoved = false;          // during the current action

    void Show() {
        // The low 16 bits, the whole value or BitCount bits are shown, depending on the display
        // type; CurrentValue itself is not cut here.
        display = RefText(state.CurrentValue, displayType, state.BitCount);
        zeroWrittenDirectly = false;
    }

    void ReadEntryText() {
        // The whole text is read again after each edit, so typing and deleting share this path. An
        // empty text reads as 0 under Olp and Bin but fails under Hex and Dec, so deleting the
        // last digit there leaves the value standing.
        std::optional<std::int64_t> read;
        switch (displayType) {
            case Olp: read = RefOlpRead(state.EntryText); break;
            case Hex: read = RefHexRead(state.EntryText); break;
            case Dec: read = RefDecRead(state.EntryText); break;
            default: read = RefBinRead(state.EntryText); break;
        }
        if (read) state.CurrentValue = *read;  // a failed read leaves the value alone
    }

    void EnterDigit(std::int32_t code) {
        // A refused code returns before anything is touched, so neither the display nor the focus
        // may change in the calculator either.
        if (!IsDigitCode(code)) return;
        // The first digit after an operator, a result or a new selection starts a fresh text. The
        // value shown so far moves to StoredValue first, as the left operand: in 5 + 3, typing 3
        // stores the 5 and then reads 3.
        if (state.NewEntry) {
            state.StoredValue = state.CurrentValue;
            state.CurrentValue = 0;
            state.EntryText.clear();
            state.NewEntry = false;
        }
        const auto c = static_cast<char>(code);
        const std::size_t length = state.EntryText.size();
        switch (displayType) {
            case Olp:
                // A digit beyond the limit is dropped, but the unchanged text is still read and
                // shown again.
                if (length < 5) state.EntryText += c;
                ReadEntryText();
                break;
            case Hex:
                if (length < static_cast<std::size_t>(state.HexDigitLimit)) state.EntryText += c;
                ReadEntryText();
                break;
            case Dec:
                if (c >= '0' && c <= '9') {
                    // The text has no length limit here. Typing one more digit after 2147483647
                    // makes the read fail, so the value stays, yet the digit is kept and must be
                    // deleted before the text reads again.
                    state.EntryText += c;
                    ReadEntryText();
                }
                break;
            default:
                if (c == '0' || c == '1') {
                    // This text may also grow without limit; once it passes 64 characters, the
                    // oldest bits drop out of the value.
                    state.EntryText += c;
                    ReadEntryText();
                }
                break;
        }
        // Reached even when the display type refused the character. The entry may already have
        // been restarted above: after an operator, "A" under Dec shows 0.
        Show();
        focusMoved = true;
    }

    void Backspace() {
        // NewEntry is left as it was, so after a result this shortens the text typed last, not the
        // result. Under Hex, 5 + 12 = shows 17, and a Backspace then reads "1" and shows 1.
        if (!state.EntryText.empty()) state.EntryText.pop_back();
        ReadEntryText();
        Show();
        focusMoved = true;
    }

    // False when the evaluation divides by zero: then nothing has changed.
    bool Equals() {
        const std::int32_t op = state.PendingOp;
        // Tested ahead of every assignment, because the caller relies on false meaning an
        // untouched model.
        if ((op == ostracalc::OpDiv || op == ostracalc::OpMod) && state.CurrentValue == 0) return false;
        // With nothing pending the value stays as it is, but the steps below still end the entry.
        if (IsOperatorCode(op)) state.CurrentValue = RefEvaluate(op, state.StoredValue, state.CurrentValue, dataSize);
        Show();
        // Only now may the left operand be overwritten, since the evaluation above needed it.
        state.StoredValue = state.CurrentValue;
        state.NewEntry = true;
        state.PendingOp = ostracalc::kNoOperator;
        return true;
    }

    bool Operator(std::int32_t code) {
        // A pending operator is evaluated first, so chains run from left to right without
        // precedence: 2 + 3 * 4 = gives 20. No digit is needed in between: 5 + + adds 5 to itself
        // and shows 10. On a zero divisor the old operator stays pending.
        if (state.PendingOp >= 0 && !Equals()) return false;
        state.StoredValue = state.CurrentValue;
        state.NewEntry = true;
        state.PendingOp = code;
        focusMoved = true;
        return true;
    }

    void Clear() {
        state.PendingOp = ostracalc::kNoOperator;
        state.CurrentValue = 0;
        state.EntryText.clear();
        state.StoredValue = 0;
        // Written without Show, whose text can be longer: a zero under Olp would be "00000". The
        // selections, HexDigitLimit and BitCount survive a Clear.
        display = "0";
        zeroWrittenDirectly = true;
        state.NewEntry = false;
        focusMoved = true;
    }

    void ChooseDataType(int type) {
        // Choosing the selected item again does nothing, as in RadioIndex::Set, so it does not end
        // an entry in progress.
        if (type == displayType) return;
        displayType = type;
        // A result may have bits above the data size, and they are lost here. Under Word and Hex,
        // 0 - 1 shows sixteen F digits; switching to Dec then shows 65535. The stored operand and
        // the pending operator are kept.
        state.CurrentValue = RefMask(state.CurrentValue, dataSize);
        state.NewEntry = true;
        Show();
    }

    void ChooseDataSize(int size) {
        if (size == dataSize) return;
        // Olp text holds 16 bits: a size chosen under Olp ends as Word, once.
        dataSize = displayType == Olp ? Word : size;
        // Both limits come from the row of the size just settled, not the one asked for, so
        // dataSize has to be assigned first.
        state.HexDigitLimit = ostracalc::DataSizeTable[dataSize].HexDigitLimit;
        state.BitCount = ostracalc::DataSizeTable[dataSize].BitCount;
        state.CurrentValue = RefMask(state.CurrentValue, dataSize);
        // The left operand of a pending operator is replaced too. Under Hex, 5 + 3 followed by a
        // change of size has 3 on both sides, and Equals gives 6.
        state.StoredValue = state.CurrentValue;
        state.NewEntry = true;
        Show();
    }
};

// ---- Actions ----

enum class Kind { Digit, Operator, Equals, Clear, Backspace, DataType, DataSize };

// arg is a character code for Digit, an operator code for Operator and an index of 0..3 for the
// two selections; the other kinds leave it at 0.
struct Action {
    Kind kind;
    std::int32_t arg = 0;
};

std::int32_t OperatorCode(std::uint8_t byte) {
    switch (byte) {
        case 'r': return ostracalc::OpRor;
        case 'l': return ostracalc::OpRol;
        case '&': return ostracalc::OpAnd;
        case '|': return ostracalc::OpOr;
        case '^': return ostracalc::OpXor;
        case '+': return ostracalc::OpPlus;
        case '-': return ostracalc::OpMinus;
        case '*': return ostracalc::OpMult;
        case '/': return ostracalc::OpDiv;
        case '%': return ostracalc::OpMod;
        // Next takes this as the sign to try the other meanings of the byte.
        default: return ostracalc::kNoOperator;
    }
}

class Decoder {
public:
    // The bytes are borrowed, not copied, so the input must outlive the decoder.
    Decoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::optional<Action> Next() {
        if (pos_ >= size_) return std::nullopt;
        const std::uint8_t byte = data_[pos_++];
        // One action can use up more than one byte, so a byte's meaning depends on what came
        // before it: in "t+" the plus sign is an argument, not an operator.
        if (const std::int32_t op = OperatorCode(byte); IsOperatorCode(op)) return Action{Kind::Operator, op};
        switch (byte) {
            case '=': return Action{Kind::Equals};
            case 'c': return Action{Kind::Clear};
            case '<': return Action{Kind::Backspace};
            case 't': return Action{Kind::DataType, NextByte() % 4};
            case 'z': return Action{Kind::DataSize, NextByte() % 4};
            case 'k': {
                std::uint32_t code = 0;
                // The first byte is the lowest: 53 0 0 0 gives 53, the code of "5", and four bytes
                // of 255 give -1. Shifting as unsigned keeps a high last byte well defined.
                for (int shift = 0; shift < 32; shift += 8) code |= static_cast<std::uint32_t>(NextByte()) << shift;
                return Action{Kind::Digit, static_cast<std::int32_t>(code)};
            }
            default: return Action{Kind::Digit, byte};
        }
    }

private:
    // Past the end pos_ stays put, so a cut-off "t" or "z" chooses index 0 and the following Next
    // ends the sequence.
    std::uint8_t NextByte() { return pos_ < size_ ? data_[pos_++] : 0; }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

std::string Describe(const Action& a) {
    switch (a.kind) {
        case Kind::Digit: return "EnterDigit(" + std::to_string(a.arg) + ")";
        case Kind::Operator: return "BitBtnOperClick(" + std::to_string(a.arg) + ")";
        case Kind::Equals: return "BitBtnEqClick";
        case Kind::Clear: return "BitBtnClearClick";
        case Kind::Backspace: return "BitBtnBackspaceClick";
        case Kind::DataType: return "choose display type " + std::to_string(a.arg);
        case Kind::DataSize: return "choose data size " + std::to_string(a.arg);
    }
    // An enum class can hold a value outside its enumerators, so the function needs a return after
    // the switch.
    return "?";
}

// The text the core's own forms give for the value, as ShowValue would write it.
std::string CoreText(const CalcState& s, int displayType) {
    // This uses the core's routines where RefText uses the standard library. Check compares the
    // display with both, which tells a display that was not refreshed from a text form that is
    // wrong.
    switch (displayType) {
        case Olp: return std::string(ostracalc::OlpText(static_cast<std::uint16_t>(s.CurrentValue)).View());
        case Hex: return std::string(ostracalc::HexText(s.CurrentValue).View());
        case Dec: return std::string(ostracalc::DecText(s.CurrentValue).View());
        default: return std::string(ostracalc::BinText(s.CurrentValue, s.BitCount).View());
    }
}

class Session {
public:
    void Run(const std::uint8_t* data, std::size_t size) {
        // The starting state is checked before any input is read, so even an empty input tests
        // something.
        Check("start");
        Decoder decoder(data, size);
        while (const std::optional<Action> action = decoder.Next()) {
            // Counted before the action runs, so that step 0 can only mean the check at the start.
            ++step_;
            Perform(*action);
        }
    }

private:
    [[noreturn]] void Fail(const char* what, const std::string& detail) {
        const std::string action = step_ == 0 ? "start" : Describe(action_);
        std::fprintf(stderr, "\nfuzz_calculator: step %zu (%s): %s\n%s\n", step_, action.c_str(), what, detail.c_str());
        std::abort();
    }

    // The detail is built only on failure: the checks run after every action.
    template <typename Detail>
    void Expect(bool ok, const char* what, Detail&& detail) {
        // detail is called only here, so its string building costs nothing while the checks pass.
        if (!ok) Fail(what, detail());
    }
    void Expect(bool ok, const char* what) {
        if (!ok) Fail(what, {});
    }

    void Perform(const Action& action) {
        action_ = action;
        // The state and the display are copied, because the action below may change the originals
        // and a failed division is compared with these.
        const CalcState before = w_.calc.State();
        const std::string displayBefore = w_.display;
        const int typeBefore = w_.dataType.Index();
        const int sizeBefore = w_.dataSize.Index();
        // Both focus flags are lowered first, so that what they show afterwards belongs to this
        // action alone.
        w_.focusOnPanel = false;
        model_.focusMoved = false;

        bool threw = false;
        bool expectThrow = false;
        try {
            switch (action.kind) {
                case Kind::Digit:
                    // In each case the model moves first. A calculator call may throw and skip the
                    // rest of the try block, and the model must have taken its step by then.
                    model_.EnterDigit(action.arg);
                    w_.calc.EnterDigit(action.arg);
                    break;
                case Kind::Operator:
                    // The model reports a zero divisor by returning false, where the calculator
                    // throws; the two are matched after the try block.
                    expectThrow = !model_.Operator(action.arg);
                    w_.calc.BitBtnOperClick(action.arg);
                    break;
                case Kind::Equals:
                    expectThrow = !model_.Equals();
                    w_.calc.BitBtnEqClick();
                    break;
                case Kind::Clear:
                    model_.Clear();
                    w_.calc.BitBtnClearClick();
                    break;
                case Kind::Backspace:
                    model_.Backspace();
                    w_.calc.BitBtnBackspaceClick();
                    break;
                case Kind::DataType:
                    model_.ChooseDataType(action.arg);
                    w_.ChooseDataType(action.arg);
                    break;
                case Kind::DataSize:
                    model_.ChooseDataSize(action.arg);
                    w_.ChooseDataSize(action.arg);
                    break;
            }
        } catch (const ostracalc::DivisionByZero&) {
            // Other exception types are not caught here, so they end the run as a failure of their
            // own.
            threw = true;
        }

        // This fails both ways: on a throw the model did not expect and on a missing one.
        Expect(threw == expectThrow, threw ? "unexpected DivisionByZero" : "division by zero did not throw",
               [&] { return "before: " + Describe(before); });
        // The model expected the throw too and changed nothing, so the common check at the end
        // still applies after this block.
        if (threw) {
            // A failed evaluation leaves everything as it was, whichever handler started it.
            Expect(w_.calc.State() == before, "state changed by a failed division",
                   [&] { return "before: " + Describe(before) + "\nafter:  " + Describe(w_.calc.State()); });
            Expect(w_.display == displayBefore, "display changed by a failed division",
                   [&] { return "before: \"" + displayBefore + "\" after: \"" + w_.display + "\""; });
            Expect(!w_.focusOnPanel, "focus moved by a failed division");
            Expect(w_.dataType.Index() == typeBefore && w_.dataSize.Index() == sizeBefore,
                   "selection changed by a failed division");
        }
        // Covers only a selection that moved. Choosing Byte while Word is selected under Olp ends
        // on Word again, so the index looks unchanged and the comparison with the model covers
        // that case.
        if (action.kind == Kind::DataSize && w_.dataSize.Index() != sizeBefore && w_.dataType.Index() == Olp) {
            Expect(w_.dataSize.Index() == Word, "a data size other than Word under Olp",
                   [&] { return "selected " + std::to_string(w_.dataSize.Index()); });
        }
        Check("after the action");
    }

    // Invariants that hold after every action, then agreement with the model.
    void Check(const char* when) {
        const CalcState& s = w_.calc.State();
        const int type = w_.dataType.Index();
        const int size = w_.dataSize.Index();
        const auto dump = [&] { return Describe(s); };
        // This has to come first: a RadioIndex can be -1, and size is used as a table index just
        // below.
        Expect(type >= 0 && type <= 3 && size >= 0 && size <= 3, "no selection in a radio group");

        const auto row = ostracalc::DataSizeTable[size];
        Expect(s.HexDigitLimit == row.HexDigitLimit && s.BitCount == row.BitCount,
               "HexDigitLimit and BitCount are not the row of the selected size",
               [&] { return "size " + std::to_string(size) + ", state " + Describe(s); });
        // The model's binary read trims no blanks and its hex read would accept lower case, so its
        // agreement with the core rests on this rule.
        for (char c : s.EntryText) Expect(IsDigitCode(c), "EntryText holds a character other than 0-9, A-F", dump);
        Expect(s.PendingOp == ostracalc::kNoOperator || IsOperatorCode(s.PendingOp),
               "PendingOp neither an operator code nor none", dump);
        // Bin leaves only 0 and 1 to type, and letters are digits only under Olp and Hex.
        Expect(w_.digitsTwoToNineEnabled == (type != Bin) && w_.lettersEnabled == (type == Olp || type == Hex),
               "digit buttons do not follow the display type");

        // A zero written directly stays "0" under any display type, so the text form is not
        // compared: under Bin with Word it would be sixteen zeros.
        if (model_.zeroWrittenDirectly) {
            Expect(w_.display == "0", "display is not \"0\" after start or Clear",
                   [&] { return std::string(when) + ": display \"" + w_.display + "\""; });
        } else {
            Expect(w_.display == CoreText(s, type), "display is not the text form of CurrentValue", [&] {
                return std::string(when) + ": display \"" + w_.display + "\", text form \"" + CoreText(s, type) +
                       "\", state " + Describe(s);
            });
        }

        // The selections are compared ahead of the state and the display, as both depend on them
        // and would otherwise fail with a less direct message.
        Expect(type == model_.displayType && size == model_.dataSize, "selection differs from the model", [&] {
            return "display type " + std::to_string(type) + " (model " + std::to_string(model_.displayType) +
                   "), data size " + std::to_string(size) + " (model " + std::to_string(model_.dataSize) + ")";
        });
        Expect(s == model_.state, "state differs from the model",
               [&] { return "calculator: " + Describe(s) + "\nmodel:      " + Describe(model_.state); });
        // The states are equal by now, so a difference here lies in the text or in when it was
        // written, not in the value.
        Expect(w_.display == model_.display, "display differs from the model",
               [&] { return "calculator: \"" + w_.display + "\"\nmodel:      \"" + model_.display + "\""; });
        // Compared in both directions: digits, operators, Backspace and Clear must move the focus,
        // while Equals, a new selection, a refused code or a failed division must not.
        Expect(w_.focusOnPanel == model_.focusMoved, "focus rule broken", [&] {
            return std::string(w_.focusOnPanel ? "focus moved to the button panel"
                                               : "focus did not move to the button panel");
        });
    }

    ostracalc::TestWindow w_;
    Model model_;
    std::size_t step_ = 0;
    // A placeholder until the first Perform; Fail does not describe it while step_ is 0.
    Action action_{Kind::Digit};
};

}  // namespace

// The entry point libFuzzer looks up by its unmangled name and calls once per input. A new Session
// each time gives the window and the model a fresh start, so a saved input can be replayed alone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Session().Run(data, size);
    return 0;
}
