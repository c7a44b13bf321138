#include "common/ascii_case.h"

#include <gtest/gtest.h>

namespace ovra {
namespace {

// Only A-Z and a-z fold; the letters' neighbours and bytes above 0x7F stay.
TEST(AsciiCase, FoldsTheAsciiLettersOnly) {
  EXPECT_EQ(asciiLowered("AZaz@[`{\xC4\xE4 Ztw.EXE"), "azaz@[`{\xC4\xE4 ztw.exe");
  EXPECT_EQ(asciiUpper('a'), 'A');
  EXPECT_EQ(asciiUpper('z'), 'Z');
  EXPECT_EQ(asciiUpper('{'), '{');
  EXPECT_EQ(asciiUpper('\xE4'), '\xE4');
}

TEST(AsciiCase, ComparesWithoutCase) {
  EXPECT_TRUE(equalsNoCase("C:\\Ovra\\OVRA.EXE", "c:\\ovra\\ovra.exe"));
  EXPECT_FALSE(equalsNoCase("\xC4", "\xE4"));
  EXPECT_FALSE(equalsNoCase("ab", "abc"));
  EXPECT_TRUE(endsWithNoCase("photo.JpEg", ".jpeg"));
  EXPECT_FALSE(endsWithNoCase("peg", ".jpeg"));
  EXPECT_TRUE(endsWithNoCase("x", ""));
}

}  // namespace
}  // namespace ovra
