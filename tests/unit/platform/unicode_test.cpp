#include "platform/fake/unicode.h"

#include <gtest/gtest.h>

namespace ovra::platform {
namespace {

// The fakes convert as strictly as the system does with error checking: tests of path handling
// must not pass on input the system would refuse.
TEST(FakeUnicode, Utf8ToUtf16) {
  struct Case {
    const char* what;
    std::string utf8;
    bool ok;
    std::u16string utf16;
  } cases[] = {
      {"ASCII", "C:\\a.jpg", true, u"C:\\a.jpg"},
      {"empty", "", true, u""},
      {"two, three and four bytes", "\xC2\xBA\xE2\x98\x85\xF0\x9F\x98\x80", true, u"\u00BA\u2605\U0001F600"},
      {"highest code point", "\xF4\x8F\xBF\xBF", true, u"\U0010FFFF"},
      {"lone continuation byte", "\x80", false, u""},
      {"overlong slash", "\xC0\xAF", false, u""},
      {"overlong three bytes", "\xE0\x80\xAF", false, u""},
      {"encoded surrogate", "\xED\xA0\x80", false, u""},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false, u""},
      {"cut sequence", "a\xE2\x98", false, u""},
      {"byte 0xFF", "\xFF", false, u""},
  };
  for (const Case& c : cases) {
    std::u16string out;
    EXPECT_EQ(decodeUtf8(c.utf8, out), c.ok) << c.what;
    if (c.ok) {
      EXPECT_EQ(out, c.utf16) << c.what;
    }
  }
}

TEST(FakeUnicode, Utf16ToUtf8) {
  std::string out;
  ASSERT_TRUE(encodeUtf8(u"a\u00BA\u2605\U0001F600", out));
  EXPECT_EQ(out, "a\xC2\xBA\xE2\x98\x85\xF0\x9F\x98\x80");
  EXPECT_FALSE(encodeUtf8(std::u16string(1, char16_t(0xD800)), out));
  EXPECT_FALSE(encodeUtf8(std::u16string(1, char16_t(0xDC00)) + u"a", out));
}

}  // namespace
}  // namespace ovra::platform
