/*
 * Turns numbers into the short texts of the control lines, from std::to_string or digit by digit,
 * with no state kept between calls.
 */
#include "viewer/screen/number_formats.h"

namespace ovra::viewer::screen {

std::string FormatCount(uint64_t value, uint64_t limit, const char* overflow) {
  return value > limit ? std::string(overflow) : std::to_string(value);
}

std::string FormatGrouped(uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: for 1234567 before i
    // = 1 and i = 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string FormatThree(uint64_t value) {
  std::string three(3, '0');
  for (int i = 2; i >= 0; --i, value /= 10) three[size_t(i)] = char('0' + value % 10);
  return three;
}

std::string FormatHex(uint32_t value, int digits) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string hex(size_t(digits), '0');
  for (int i = digits - 1; i >= 0; --i, value >>= 4) hex[size_t(i)] = kHexDigits[value & 0xF];
  return hex;
}

std::string FormatBaud(uint32_t baud) {
  // FormatThree drops the higher digits itself, so the second half needs no modulo: 115200 gives
  // 115 and 200.
  std::string six = FormatThree(baud / 1000) + FormatThree(baud);
  size_t zeros = 0;
  while (zeros < 4 && six[zeros] == '0') ++zeros;
  return six.substr(zeros);
}

}  // namespace ovra::viewer::screen
