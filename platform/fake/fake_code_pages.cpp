/*
 * Converts text for tests: UTF-8 input goes to the shared decoder, while UTF-16 is mapped one
 * character at a time to Windows-1252. Characters that page lacks become '?' and the conversion
 * still reports success.
 */
#include "platform/fake/fake_code_pages.h"

#include "platform/fake/unicode.h"

namespace ovra::platform {

bool FakeCodePages::utf8ToUtf16(const std::string& utf8, std::u16string& utf16) {
  return decodeUtf8(utf8, utf16);
}

namespace {

// Windows-1252 at 0x80..0x9F; 0 where the code page has no character (those become '?').
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toWindows1252(char32_t c) {
  // ASCII and 0xA0..0xFF have the same values in both sets; the rest is searched in the table, so
  // 0x20AC at index 0 gives byte 0x80.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
  for (int i = 0; i < 32; ++i)
    if (kWindows1252High[i] != 0 && kWindows1252High[i] == c) return char(0x80 + i);
  return '?';
}

}  // namespace

bool FakeCodePages::utf16ToAnsi(const std::u16string& utf16, std::string& ansi) {
  ansi.clear();
  for (size_t i = 0; i < utf16.size(); ++i) {
    const char16_t c = utf16[i];
    // A surrogate without its partner is not a pair; it reaches the table search and also ends as
    // '?'.
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() &&
                      utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF;
    if (pair) ++i;  // one '?' for the whole character
    ansi.push_back(pair ? '?' : toWindows1252(c));
  }
  return true;
}

}  // namespace ovra::platform
