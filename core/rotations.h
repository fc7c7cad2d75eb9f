#pragma once

#include <cstdint>

namespace ostracalc {

// Rotate a variable of the routine's width in place by count modulo that width.
// Written with a masked opposite shift so no count ever shifts by the full width.

template <typename T>
constexpr void RotateRight(T& value, std::uint8_t count) {
    constexpr unsigned kWidth = sizeof(T) * 8;
    const unsigned n = count % kWidth;
    value = static_cast<T>((value >> n) | (value << ((kWidth - n) % kWidth)));
}

template <typename T>
constexpr void RotateLeft(T& value, std::uint8_t count) {
    constexpr unsigned kWidth = sizeof(T) * 8;
    const unsigned n = count % kWidth;
    value = static_cast<T>((value << n) | (value >> ((kWidth - n) % kWidth)));
}

constexpr void RorByte(std::uint8_t& value, std::uint8_t count) { RotateRight(value, count); }
constexpr void RolByte(std::uint8_t& value, std::uint8_t count) { RotateLeft(value, count); }
constexpr void RorWord(std::uint16_t& value, std::uint8_t count) { RotateRight(value, count); }
constexpr void RolWord(std::uint16_t& value, std::uint8_t count) { RotateLeft(value, count); }
constexpr void RorDWord(std::uint32_t& value, std::uint8_t count) { RotateRight(value, count); }
constexpr void RolDWord(std::uint32_t& value, std::uint8_t count) { RotateLeft(value, count); }
// QWord rotates all 64 bits; 256 is a multiple of 64, so the count's low 6 bits act.
constexpr void RorQWord(std::uint64_t& value, std::uint8_t count) { RotateRight(value, count); }
constexpr void RolQWord(std::uint64_t& value, std::uint8_t count) { RotateLeft(value, count); }

}  // namespace ostracalc
