#pragma once

#include <cstdint>
#include <stdexcept>

#include "input_codes.h"

namespace ostracalc {

// Raised by "/" and "%" with a zero divisor before anything has changed.
class DivisionByZero : public std::runtime_error {
public:
    DivisionByZero() : std::runtime_error("Division by zero") {}
};

struct SignedQuotient {
    std::int64_t quotient;
    std::int64_t remainder;
};

// Truncating signed division worked on magnitudes: INT64_MIN / -1 wraps to
// itself and its remainder is 0. Throws DivisionByZero on a zero divisor.
SignedQuotient DivideSigned(std::int64_t dividend, std::int64_t divisor);

// stored <op> current. Rotations act within the data size (0 QWord .. 3 Byte),
// every other operator on all 64 bits. Codes outside 0..9 give current unchanged.
std::int64_t Evaluate(std::int32_t op, std::int64_t stored, std::int64_t current, int dataSize);

}  // namespace ostracalc
