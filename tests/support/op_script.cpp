/*
 * Turns a one-line text into calls on a test window's calculator and then compares the resulting
 * state with another one-line text. Both texts take the same path: repeats are expanded over the
 * whole string first, then it is split at blanks into views of that expanded string, which must
 * therefore stay alive while the tokens are used. RunScript stops at the first failure and returns
 * it as text, whereas CheckState goes through all pairs and gathers the mismatches. CheckState
 * does not look at the failure text, so a caller has to test that itself.
 */
#include "op_script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "input_codes.h"
#include "operators.h"

namespace ostracalc::testing {
namespace {

// Runs of blanks give no empty tokens, so callers may use front() on a token unchecked. The views
// point into text and own nothing.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
            continue;
        }
        // The last token has no blank after it: find then returns npos and min cuts that to the
        // end of the text.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        tokens.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

// The whole text must be a number: "-1" gives -1, but "", "4x", "+4" and a value too large for
// long long give nullopt.
std::optional<long long> ToInteger(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Lower-case letters do not count, so "12af" is no digit run.
bool IsDigitRun(std::string_view token) {
    for (char c : token) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    }
    return !token.empty();
}

// A name from the list, or a plain index.
std::optional<int> Index(std::string_view text, const std::vector<std::string_view>& names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) return static_cast<int>(i);
    }
    // No range check here: "type:-1" passes -1 on to the radio group.
    if (auto n = ToInteger(text)) return static_cast<int>(*n);
    return std::nullopt;
}

// The position of a name is its radio index, so the order must match the groups: Olp is 0 and Word
// is 2, the initial selections of TestWindow.
const std::vector<std::string_view> kTypeNames{"Olp", "Hex", "Dec", "Bin"};
const std::vector<std::string_view> kSizeNames{"QWord", "DWord", "Word", "Byte"};
const std::map<std::string_view, std::int32_t> kOperators{{"ROR", OpRor}, {"ROL", OpRol}, {"AND", OpAnd}, {"OR", OpOr},
                                                          {"XOR", OpXor}, {"+", OpPlus},  {"-", OpMinus}, {"*", OpMult},
                                                          {"/", OpDiv},   {"%", OpMod}};

// Everything a failed division must leave alone. The defaulted comparison picks up a new field by
// itself, but Take fills the fields by position and must keep their order.
struct Snapshot {
    CalcState state;
    std::string display;
    bool focus;
    int type;
    int size;
    bool twoToNine;
    bool letters;
    bool operator==(const Snapshot&) const = default;
};

Snapshot Take(const TestWindow& w) {
    return {w.calc.State(),           w.display,       w.focusOnPanel, w.dataType.Index(), w.dataSize.Index(),
            w.digitsTwoToNineEnabled, w.lettersEnabled};
}

std::string Describe(const Snapshot& s) {
    return ostracalc::Describe(s.state) + " display=" + s.display + " focus=" + (s.focus ? "1" : "0") +
           " type=" + std::to_string(s.type) + " size=" + std::to_string(s.size) +
           " digits=" + (s.twoToNine ? "1" : "0") + (s.letters ? "1" : "0");
}

}  // namespace

std::string ExpandRepeats(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{' && !out.empty()) {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                if (auto n = ToInteger(text.substr(i + 1, close - i - 1)); n && *n >= 1) {
                    // The first copy is already in out, so only n - 1 are added: for "F{16}", 15
                    // more. A brace with nothing before it, without a closing one, or with a count
                    // below 1 or not a number stays as plain text.
                    out.append(static_cast<std::size_t>(*n - 1), out.back());
                    i = close;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return out;
}

ScriptResult RunScript(TestWindow& w, std::string_view script) {
    ScriptResult result;
    const std::string expanded = ExpandRepeats(script);
    int step = 0;
    for (std::string_view token : Tokens(expanded)) {
        ++step;
        // Only records the message, with steps counted from 1; each caller must return afterwards.
        auto fail = [&](const std::string& why) {
            result.failure = "step " + std::to_string(step) + " '" + std::string(token) + "': " + why;
        };
        // Taken before every token, because only the catch below learns that the action failed.
        const Snapshot before = Take(w);
        try {
            // The rest of the token is compared exactly, so a lone ">" expects an empty display.
            if (token.front() == '>') {
                if (w.display != token.substr(1)) {
                    fail("display shows \"" + w.display + "\"");
                    return result;
                }
            } else if (auto op = kOperators.find(token); op != kOperators.end()) {
                w.calc.BitBtnOperClick(op->second);
            } else if (token == "=") {
                w.calc.BitBtnEqClick();
            } else if (token == "Clear") {
                w.calc.BitBtnClearClick();
            } else if (token == "BS") {
                w.calc.BitBtnBackspaceClick();
            } else if (token == "blur") {
                // Clears the flag so that a later focus=1 shows that the calculator asked for the
                // focus again.
                w.focusOnPanel = false;
            } else if (token.starts_with("code:")) {
                const auto code = ToInteger(token.substr(5));
                if (!code) throw std::invalid_argument("bad character code");
                w.calc.EnterDigit(static_cast<std::int32_t>(*code));
            } else if (token.starts_with("type:")) {
                const auto index = Index(token.substr(5), kTypeNames);
                if (!index) throw std::invalid_argument("unknown display type");
                w.ChooseDataType(*index);
            } else if (token.starts_with("size:")) {
                const auto index = Index(token.substr(5), kSizeNames);
                if (!index) throw std::invalid_argument("unknown data size");
                w.ChooseDataSize(*index);
            } else if (IsDigitRun(token)) {
                // Each character goes in as its own code: "12AF" makes four calls, with 49, 50, 65
                // and 70.
                for (char c : token) w.calc.EnterDigit(c);
            } else {
                throw std::invalid_argument("unknown token");
            }
        } catch (const DivisionByZero&) {
            ++result.divisionErrors;
            // If nothing changed, the error stays counted and the loop moves on to the next token.
            if (const Snapshot after = Take(w); !(after == before)) {
                fail("a division by zero changed the state, the display, the focus or the selections: before " +
                     Describe(before) + "; after " + Describe(after));
                return result;
            }
        } catch (const std::invalid_argument& e) {
            fail(e.what());
            return result;
        }
    }
    return result;
}

std::string CheckState(const TestWindow& w, const ScriptResult& result, std::string_view expected) {
    const CalcState& s = w.calc.State();
    // Values are compared as text, so "CurrentValue=007" does not match 7. For digits, "10" means
    // "2".."9" enabled and the letters disabled.
    const std::map<std::string_view, std::string> actual{
        {"CurrentValue", std::to_string(s.CurrentValue)},
        {"StoredValue", std::to_string(s.StoredValue)},
        {"PendingOp", OperatorName(s.PendingOp)},
        {"EntryText", s.EntryText},
        {"NewEntry", s.NewEntry ? "1" : "0"},
        {"HexDigitLimit", std::to_string(s.HexDigitLimit)},
        {"BitCount", std::to_string(s.BitCount)},
        {"type", std::to_string(w.dataType.Index())},
        {"size", std::to_string(w.dataSize.Index())},
        {"focus", w.focusOnPanel ? "1" : "0"},
        {"digits", std::string(w.digitsTwoToNineEnabled ? "1" : "0") + (w.lettersEnabled ? "1" : "0")},
        {"errors", std::to_string(result.divisionErrors)},
    };
    std::string mismatches;
    bool errorsNamed = false;
    const std::string text = ExpandRepeats(expected);
    for (std::string_view pair : Tokens(text)) {
        const std::size_t eq = pair.find('=');
        const std::string_view name = pair.substr(0, eq);
        const auto it = actual.find(name);
        // Must come before the value is cut out: without a "=", eq is npos and eq + 1 wraps to 0,
        // which would take the whole pair as the value.
        if (eq == std::string_view::npos || it == actual.end()) {
            mismatches += "unknown expectation '" + std::string(pair) + "'; ";
            continue;
        }
        errorsNamed = errorsNamed || name == "errors";
        // Nothing after the "=" expects an empty value, as in "EntryText=".
        const std::string_view want = pair.substr(eq + 1);
        if (it->second != want) {
            mismatches += std::string(name) + " is " + it->second + ", expected " + std::string(want) + "; ";
        }
    }
    // Keeps a division by zero from passing unnoticed when the expected text does not mention
    // errors.
    if (!errorsNamed && result.divisionErrors != 0) {
        mismatches += "unexpected division by zero (" + std::to_string(result.divisionErrors) + "); ";
    }
    return mismatches;
}

}  // namespace ostracalc::testing
