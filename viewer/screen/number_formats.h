#pragma once
// The number formats of the control lines' fields.

#include <cstdint>
#include <string>

namespace ovra::viewer::screen {

constexpr int kCountCells = 8;
constexpr uint64_t kCountLimit = 99'999'999;  // line and character counts
constexpr char kCountOverflow[] = "#is>10^8";
constexpr uint64_t kHitCountLimit = 2'047'998;
constexpr char kHitCountOverflow[] = "too many";

// The text of an 8-cell count field: the digits without leading zeros, or the 8-character
// `overflow` text above `limit`. The field shows it right-aligned.
std::string FormatCount(uint64_t value, uint64_t limit, const char* overflow);

// Left-aligned digits with the thousands separated by ",": 1234567 is "1,234,567".
std::string FormatGrouped(uint64_t value);

// Three digits with leading zeros, the last three of a larger value.
std::string FormatThree(uint64_t value);

// `digits` upper-case hexadecimal digits, the lowest ones of the value.
std::string FormatHex(uint32_t value, int digits);

// A baud rate as its six stored digits with at most four leading zeros stripped: 009600 is
// "9600", 000110 is "110".
std::string FormatBaud(uint32_t baud);

}  // namespace ovra::viewer::screen
