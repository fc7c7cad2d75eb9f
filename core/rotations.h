#pragma once

#include <bit>
#include <cstdint>

namespace ostracalc {

// The rotations of the three narrower data sizes. Each rotates its variable in
// place by count modulo its width: every width divides 256, so any 8-bit count
// is a valid one and 0 or a multiple of the width changes nothing.

inline void RorByte(std::uint8_t& value, std::uint8_t count) { value = std::rotr(value, count); }
inline void RolByte(std::uint8_t& value, std::uint8_t count) { value = std::rotl(value, count); }
inline void RorWord(std::uint16_t& value, std::uint8_t count) { value = std::rotr(value, count); }
inline void RolWord(std::uint16_t& value, std::uint8_t count) { value = std::rotl(value, count); }
inline void RorDWord(std::uint32_t& value, std::uint8_t count) { value = std::rotr(value, count); }
inline void RolDWord(std::uint32_t& value, std::uint8_t count) { value = std::rotl(value, count); }

}  // namespace ostracalc
