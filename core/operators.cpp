#include "operators.h"

#include "rotations.h"

namespace ostracalc {
namespace {

using u64 = std::uint64_t;

u64 Magnitude(std::int64_t v) { return v < 0 ? 0 - static_cast<u64>(v) : static_cast<u64>(v); }
std::int64_t Signed(u64 bits) { return static_cast<std::int64_t>(bits); }

std::int64_t Rotate(bool left, std::int64_t stored, std::int64_t current, int dataSize) {
    const auto count = static_cast<std::uint8_t>(current);
    const auto bits = static_cast<u64>(stored);
    switch (dataSize) {
    case 0: {
        u64 v = bits;
        left ? RolQWord(v, count) : RorQWord(v, count);
        return Signed(v);
    }
    case 1: {
        auto v = static_cast<std::uint32_t>(bits);
        left ? RolDWord(v, count) : RorDWord(v, count);
        return v;
    }
    case 2: {
        auto v = static_cast<std::uint16_t>(bits);
        left ? RolWord(v, count) : RorWord(v, count);
        return v;
    }
    case 3: {
        auto v = static_cast<std::uint8_t>(bits);
        left ? RolByte(v, count) : RorByte(v, count);
        return v;
    }
    default:
        return current;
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
