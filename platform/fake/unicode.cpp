/*
 * Converts by way of whole code points: each sequence is gathered into one 32-bit value, checked,
 * and written in the other form. Both functions clear the output first and stop at the first
 * malformed unit, so after a failure it holds what was converted up to there.
 */
#include "platform/fake/unicode.h"

#include <cstdint>

namespace ovra::platform {
namespace {

bool isSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

void appendUtf16(uint32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out.push_back(char16_t(c));
    return;
  }
  // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give D83D DE00.
  c -= 0x10000;
  out.push_back(char16_t(0xD800 + (c >> 10)));
  out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

}  // namespace

bool decodeUtf8(const std::string& utf8, std::u16string& utf16) {
  // Lead byte ranges, the number of continuation bytes and the smallest code point they may
  // encode (anything below is an overlong form).
  struct Lead {
    uint8_t first, last, extra, mask;
    uint32_t minimum;
  };
  // C0, C1, F5 to FF and stray continuation bytes fall in no range, so they find no lead and fail.
  static const Lead kLeads[] = {
      {0x00, 0x7F, 0, 0x7F, 0}, {0xC2, 0xDF, 1, 0x1F, 0x80}, {0xE0, 0xEF, 2, 0x0F, 0x800},
      {0xF0, 0xF4, 3, 0x07, 0x10000}};
  utf16.clear();
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = uint8_t(utf8[i]);
    const Lead* lead = nullptr;
    for (const Lead& l : kLeads)
      if (b >= l.first && b <= l.last) lead = &l;
    // The length test comes before the loop reads the continuation bytes.
    if (!lead || utf8.size() - i <= lead->extra) return false;
    uint32_t c = b & lead->mask;
    for (uint8_t k = 1; k <= lead->extra; ++k) {
      const uint8_t next = uint8_t(utf8[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // E2 82 AC goes from 2 to 0x82 to 0x20AC.
      c = (c << 6) | (next & 0x3F);
    }
    // The minimum catches overlong forms that the lead byte alone does not show, such as E0 80 80.
    if (c < lead->minimum || c > 0x10FFFF || isSurrogate(c)) return false;
    appendUtf16(c, utf16);
    i += 1 + lead->extra;
  }
  return true;
}

bool encodeUtf8(const std::u16string& utf16, std::string& utf8) {
  utf8.clear();
  for (size_t i = 0; i < utf16.size(); ++i) {
    uint32_t c = utf16[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate, so the loop does not meet it again as an
      // unpaired one.
      c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
    } else if (isSurrogate(c)) {
      return false;
    }
    if (c < 0x80) {
      utf8.push_back(char(c));
    } else if (c < 0x800) {
      utf8.push_back(char(0xC0 | (c >> 6)));
      utf8.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      utf8.push_back(char(0xE0 | (c >> 12)));
      utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(char(0x80 | (c & 0x3F)));
    } else {
      utf8.push_back(char(0xF0 | (c >> 18)));
      utf8.push_back(char(0x80 | ((c >> 12) & 0x3F)));
      utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      utf8.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  return true;
}

}  // namespace ovra::platform
