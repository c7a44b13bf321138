#pragma once
// The grammar's reading primitives over one Y command line. Every comparison is on single bytes.
// Past its end the line reads as a carriage return, so a field cut by the end of the text is
// refused exactly like one cut by a carriage return.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ovra::viewer::transform {

constexpr uint8_t kCarriageReturn = 0x0D;

class CommandLine {
 public:
  explicit CommandLine(std::string_view text, size_t position = 0) : text_(text), position_(position) {}

  uint8_t peek(size_t ahead = 0) const {
    const size_t at = position_ + ahead;
    return at < text_.size() ? uint8_t(text_[at]) : kCarriageReturn;
  }
  uint8_t next() {
    const uint8_t c = peek();
    ++position_;
    return c;
  }
  size_t position() const { return position_; }
  // The rest of the line from the current position up to its carriage return (or its end).
  std::string_view restOfLine() const;

 private:
  std::string_view text_;
  size_t position_;
};

// The budget of an option field (characters after its first one), and of Qsear's mode field.
constexpr size_t kOptionFieldBudget = 32;
constexpr size_t kModeFieldBudget = 124;

// Consumes up to and including the first comma among the next `budget` characters; false when a
// carriage return comes first or no comma is found.
bool skipPastComma(CommandLine& line, size_t budget);

// An option field: its first character as typed (fold it with foldOption), the rest up to its
// comma ignored. False when the field holds a carriage return or has no comma within `budget`.
bool readOptionField(CommandLine& line, size_t budget, uint8_t& option);
inline uint8_t foldOption(uint8_t c) { return uint8_t(c | 0x20); }

// A number field: at most 9 decimal digits (none is 0), ended by the first other character, which
// is consumed. False for ten digits or more.
bool readNumberField(CommandLine& line, uint32_t& value);

// Carriage return, ";", "#", space, tab and comma: what may follow a field that must end there.
bool isTerminator(uint8_t c);

// A file name field: it must not begin with a carriage return, ";", "#", space, tab or comma, and
// ends before the first carriage return, space, tab, "#", ";" or double quote (or the line's end).
bool readNameField(CommandLine& line, std::string& name);

}  // namespace ovra::viewer::transform
