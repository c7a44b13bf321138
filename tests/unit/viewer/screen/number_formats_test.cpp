/*
 * Checks the text that counts, hex values and baud rates turn into, above all at the values where
 * padding, truncation or an overflow text sets in.
 */
#include "viewer/screen/number_formats.h"

#include <gtest/gtest.h>

namespace ovra::viewer::screen {
namespace {

// Each limit is tested on both sides: 99,999,999 is the last count shown as digits, and one more
// gives the overflow text, which is also eight characters long.
TEST(NumberFormats, CountsAndTheirLimits) {
  struct Case {
    uint64_t value, limit;
    const char* overflow;
    const char* shown;
  } cases[] = {
      {0, kCountLimit, kCountOverflow, "0"},
      {99'999'999, kCountLimit, kCountOverflow, "99999999"},
      {100'000'000, kCountLimit, kCountOverflow, "#is>10^8"},
      {2'047'998, kHitCountLimit, kHitCountOverflow, "2047998"},
      {2'047'999, kHitCountLimit, kHitCountOverflow, "too many"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatCount(c.value, c.limit, c.overflow), c.shown) << c.value;
}

TEST(NumberFormats, GroupedThreeHexAndBaud) {
  const std::pair<uint64_t, const char*> grouped[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {10'000'383, "10,000,383"}};
  for (const auto& [value, shown] : grouped) EXPECT_EQ(FormatGrouped(value), shown);
  // Exactly three digits come out: 7 is padded to 007, and 1234 loses its leading digit.
  const std::pair<uint64_t, const char*> three[] = {
      {0, "000"}, {7, "007"}, {999, "999"}, {1234, "234"}};
  for (const auto& [value, shown] : three) EXPECT_EQ(FormatThree(value), shown);
  EXPECT_EQ(FormatHex(0xDEADBEEF, 8), "DEADBEEF");
  EXPECT_EQ(FormatHex(0x0000ABCD, 8), "0000ABCD");
  EXPECT_EQ(FormatHex(0x0A, 2), "0A");
  // The width also cuts: only the low two hex digits of 0x1FF remain.
  EXPECT_EQ(FormatHex(0x1FF, 2), "FF");
  const std::pair<uint32_t, const char*> baud[] = {
      {9600, "9600"}, {110, "110"}, {115200, "115200"}, {19200, "19200"}, {0, "00"}};
  for (const auto& [value, shown] : baud) EXPECT_EQ(FormatBaud(value), shown);
}

}  // namespace
}  // namespace ovra::viewer::screen
