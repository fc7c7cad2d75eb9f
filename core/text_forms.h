#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ostracalc {

// The four text forms of a value, and the reads of entry text. All are pure.

// A text form held in place. The display is rewritten on every key, and the
// longer forms (16 hex digits, 16 to 64 binary ones) would not fit in a
// std::string without the heap.
struct ValueText {
    std::array<char, 64> chars{};  // the longest form: 64 binary digits
    std::size_t first = 0;
    std::size_t last = 0;
    std::string_view View() const { return {chars.data() + first, last - first}; }
};

// Five characters for a 16-bit value cut into fields of 3, 3, 2, 4 and 4 bits.
ValueText OlpText(std::uint16_t value);
// 10..15 give 'A'..'F'; any other number comes back unchanged as a character code.
char NibbleToLetter(std::uint16_t n);
// Weighted sum of the last five hex digits of the text (others dropped); 0..142335.
// A digit wider than its field runs over into the bits above: callers keep the low 16 bits.
std::int32_t ParseOlp(std::string_view text);

// The 64-bit pattern in upper-case hex, no leading zeros; 0 gives "0".
ValueText HexText(std::int64_t value);
// The signed value in decimal, the smallest one included.
ValueText DecText(std::int64_t value);
// bitCount characters '0'/'1', most significant first (64, 32, 16 or 8).
ValueText BinText(std::int64_t value, std::int32_t bitCount);
// Trims characters <= ' ' at both ends, then shifts in one bit per character:
// '1' sets it, anything else leaves it clear. Only the last 64 characters count.
std::int64_t ParseBin(std::string_view text);

// Unsigned base 16; fails on an empty text or more than 64 significant bits.
std::optional<std::int64_t> HexRead(std::string_view text);
// Unsigned base 10; fails on an empty text, a non-digit, or a value above
// 2147483647, whatever the data size.
std::optional<std::int64_t> DecRead(std::string_view text);

}  // namespace ostracalc
