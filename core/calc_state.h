#pragma once

#include <cstdint>
#include <string>

#include "input_codes.h"

namespace ostracalc {

// Row of the data-size table: how many hex digits an entry may hold and how
// many binary digits the Bin form writes.
struct DataSizeRow {
    std::int32_t HexDigitLimit;
    std::int32_t BitCount;
};

// Indexed by the data-size group: QWord, DWord, Word, Byte.
inline constexpr DataSizeRow DataSizeTable[4] = {{16, 64}, {8, 32}, {4, 16}, {2, 8}};

enum DataSize : int { QWord = 0, DWord = 1, Word = 2, Byte = 3 };
enum DisplayType : int { Olp = 0, Hex = 1, Dec = 2, Bin = 3 };

// The whole calculator state. Display type and data size are not part of it:
// they are read from the window's radio groups whenever they are needed.
struct CalcState {
    std::int64_t CurrentValue = 0;         // value being entered, or the last result
    std::int64_t StoredValue = 0;          // first operand
    std::int32_t PendingOp = kNoOperator;  // an operator code, or none
    std::string EntryText;                 // only '0'..'9' and 'A'..'F'
    bool NewEntry = false;                 // next accepted digit starts a new entry
    std::int32_t HexDigitLimit = DataSizeTable[Word].HexDigitLimit;
    std::int32_t BitCount = DataSizeTable[Word].BitCount;

    friend bool operator==(const CalcState&, const CalcState&) = default;
};

}  // namespace ostracalc
