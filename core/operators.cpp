#include "operators.h"

#include <bit>

#include "calc_state.h"
#include "rotations.h"

namespace ostracalc {
namespace {

using u64 = std::uint64_t;

u64 Magnitude(std::int64_t v) { return v < 0 ? 0 - static_cast<u64>(v) : static_cast<u64>(v); }
std::int64_t Signed(u64 bits) { return static_cast<std::int64_t>(bits); }

// The bits of stored that the routine's width holds, rotated in place by the
// low byte of current and widened with zeros: the bits above the width are
// dropped, even by a count of 0.
template <typename T>
std::int64_t RotateWithin(void (*routine)(T&, std::uint8_t), std::int64_t stored, std::int64_t current) {
    auto bits = static_cast<T>(stored);
    routine(bits, static_cast<std::uint8_t>(current));
    return Signed(u64{bits});
}

std::int64_t Rotate(bool left, std::int64_t stored, std::int64_t current, int dataSize) {
    switch (dataSize) {
        // No routine is as wide as a QWord: it rotates all 64 bits, by the
        // count modulo 64 (std::rotl and std::rotr reduce it).
        case QWord: {
            const auto value = static_cast<u64>(stored);
            const int count = static_cast<std::uint8_t>(current);
            return Signed(left ? std::rotl(value, count) : std::rotr(value, count));
        }
        case DWord: return RotateWithin(left ? RolDWord : RorDWord, stored, current);
        case Word: return RotateWithin(left ? RolWord : RorWord, stored, current);
        case Byte: return RotateWithin(left ? RolByte : RorByte, stored, current);
        default: return current;
    }
}

}  // namespace

SignedQuotient DivideSigned(std::int64_t dividend, std::int64_t divisor) {
    if (divisor == 0) throw DivisionByZero();
    const u64 n = Magnitude(dividend);
    const u64 d = Magnitude(divisor);
    u64 q = n / d;
    u64 r = n % d;
    if ((dividend < 0) != (divisor < 0)) q = 0 - q;
    if (dividend < 0) r = 0 - r;
    return {Signed(q), Signed(r)};
}

std::int64_t Evaluate(std::int32_t op, std::int64_t stored, std::int64_t current, int dataSize) {
    const auto a = static_cast<u64>(stored);
    const auto b = static_cast<u64>(current);
    switch (op) {
        case OpRor: return Rotate(false, stored, current, dataSize);
        case OpRol: return Rotate(true, stored, current, dataSize);
        case OpAnd: return Signed(a & b);
        case OpOr: return Signed(a | b);
        case OpXor: return Signed(a ^ b);
        case OpPlus: return Signed(a + b);
        case OpMinus: return Signed(a - b);
        case OpMult: return Signed(a * b);
        case OpDiv: return DivideSigned(stored, current).quotient;
        case OpMod: return DivideSigned(stored, current).remainder;
        default: return current;
    }
}

}  // namespace ostracalc
