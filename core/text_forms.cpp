/*
 * Turns a value into display text and entry text back into a value. OlpText and BinText know their
 * length, so they fill ValueText from the left and set last. HexText and DecText find their digits
 * lowest first, so they start at the end of the array and move first down. ParseOlp and ParseBin
 * give a number for whatever text they get, while HexRead and DecRead return nullopt so that the
 * caller can keep its old value.
 */
#include "text_forms.h"

#include <array>
#include <limits>

namespace ostracalc {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// Lower-case letters give -1 as well: HexRead refuses them and ParseOlp skips them.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

char NibbleToLetter(std::uint16_t n) {
    if (n >= 10 && n <= 15) return static_cast<char>('A' + (n - 10));
    return static_cast<char>(n);
}

ValueText OlpText(std::uint16_t value) {
    // Shift and width of each field, from the most significant end.
    static constexpr std::array<std::array<int, 2>, 5> kFields{{{13, 3}, {10, 3}, {8, 2}, {4, 4}, {0, 4}}};
    ValueText text;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // 0x1234 gives the fields 0, 4, 2, 3 and 4, so the text is "04234".
        const auto field = static_cast<std::uint16_t>((value >> kFields[i][0]) & ((1u << kFields[i][1]) - 1));
        text.chars[i] = field < 10 ? static_cast<char>('0' + field) : NibbleToLetter(field);
    }
    text.last = kFields.size();
    return text;
}

std::int32_t ParseOlp(std::string_view text) {
    static constexpr std::array<std::int32_t, 5> kWeights{1, 16, 256, 1024, 8192};
    std::int32_t sum = 0;
    std::size_t position = 0;
    for (auto it = text.rbegin(); it != text.rend() && position < kWeights.size(); ++it) {
        const int digit = HexDigitValue(*it);
        if (digit < 0) continue;
        // The position moves on only for a digit, so a skipped character uses up no weight.
        // "04234" gives 4 + 48 + 512 + 4096 + 0 = 4660, which is 0x1234 again.
        sum += digit * kWeights[position++];
    }
    return sum;
}

ValueText HexText(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    ValueText text;
    text.first = text.last = text.chars.size();
    // The body runs before the test, so 0 still writes one digit.
    do {
        text.chars[--text.first] = kHexDigits[bits & 0xF];
        bits >>= 4;
    } while (bits != 0);
    return text;
}

ValueText DecText(std::int64_t value) {
    // Work on the magnitude as unsigned so the smallest value needs no special case.
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    ValueText text;
    text.first = text.last = text.chars.size();
    do {
        text.chars[--text.first] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) text.chars[--text.first] = '-';
    return text;
}

ValueText BinText(std::int64_t value, std::int32_t bitCount) {
    // 64 shows the whole value; otherwise the low bitCount bits of the low 32.
    const int width = bitCount == 64 ? 64 : (bitCount > 0 && bitCount < 32 ? bitCount : 32);
    const auto bits = static_cast<std::uint64_t>(value);
    ValueText text;
    for (int i = 0; i < width; ++i) {
        text.chars[static_cast<std::size_t>(i)] = (bits >> (width - 1 - i)) & 1u ? '1' : '0';
    }
    text.last = static_cast<std::size_t>(width);
    return text;
}

std::int64_t ParseBin(std::string_view text) {
    // The cast keeps bytes above 127 from turning negative where char is signed, which would make
    // them count as blanks.
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    std::uint64_t bits = 0;
    for (char c : text) bits = (bits << 1) | (c == '1' ? 1u : 0u);
    return static_cast<std::int64_t>(bits);
}

std::optional<std::int64_t> HexRead(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t bits = 0;
    for (char c : text) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return std::nullopt;
        // Tested before the shift, which would push the top four bits out. Leading zeros leave
        // them clear, so they do not count towards the limit.
        if (bits >> 60) return std::nullopt;  // a 17th significant digit
        bits = (bits << 4) | static_cast<std::uint64_t>(digit);
    }
    return static_cast<std::int64_t>(bits);
}

std::optional<std::int64_t> DecRead(std::string_view text) {
    constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (!tooLarge) {
            // The value was at most 2147483647 before this step, so the product fits easily in 64
            // bits.
            value = value * 10 + (c - '0');
            tooLarge = value > kLimit;  // stop accumulating; the value can only grow
        }
    }
    if (tooLarge) return std::nullopt;
    return value;
}

}  // namespace ostracalc
