#pragma once
// Reading the fields of a Y command line byte by byte. The line ends at its carriage return, at a
// zero byte or at the end of the text, whichever comes first: every read past it sees a carriage
// return, so no scan can run beyond the line.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovra::viewer::transform {

class CommandBytes {
 public:
  explicit CommandBytes(std::string_view text) : text_(text) {}

  char at(size_t i) const {
    if (i >= text_.size() || text_[i] == '\0') return '\r';
    return text_[i];
  }
  // The field starting at `i` ends with a comma within `budget` characters: the index after it.
  bool commaWithin(size_t i, size_t budget, size_t& next) const {
    for (size_t k = i; k < i + budget; ++k) {
      const char c = at(k);
      if (c == '\r') return false;
      if (c == ',') {
        next = k + 1;
        return true;
      }
    }
    return false;
  }
  // Decimal digits from `i` up to the first non-digit (not consumed). The value saturates at
  // 0xFFFFFFFF, so a long run of digits can never wrap into a small number.
  uint32_t number(size_t& i, size_t& digits) const {
    uint64_t value = 0;
    digits = 0;
    while (at(i) >= '0' && at(i) <= '9') {
      value = value * 10 + uint64_t(at(i) - '0');
      if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
      ++i;
      ++digits;
    }
    return uint32_t(value);
  }
  std::string_view text() const { return text_; }

 private:
  std::string_view text_;
};

// Carriage return, ";", "#", space, tab and comma: what may follow a field that must end there.
inline bool isTerminator(char c) {
  return c == '\r' || c == ';' || c == '#' || c == ' ' || c == '\t' || c == ',';
}

inline char lowerAscii(char c) { return char(c | 0x20); }

}  // namespace ovra::viewer::transform
