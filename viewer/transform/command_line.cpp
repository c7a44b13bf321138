/*
 * Moves one cursor over the command line, so the readers must be called in the order of the
 * fields. The comma, option and number readers consume the character that ends a field; the name
 * reader peeks first and leaves it for its caller. A reader that returns false may already have
 * moved the cursor.
 */
#include "viewer/transform/command_line.h"

namespace ovra::viewer::transform {

std::string_view CommandLine::restOfLine() const {
  if (position_ >= text_.size()) return {};
  const std::string_view rest = text_.substr(position_);
  return rest.substr(0, std::min(rest.find(char(kCarriageReturn)), rest.find('\0')));
}

bool skipPastComma(CommandLine& line, size_t budget) {
  for (size_t i = 0; i < budget; ++i) {
    const uint8_t c = line.next();
    if (c == ',') return true;
    if (c == kCarriageReturn || c == 0) return false;
  }
  return false;
}

bool readOptionField(CommandLine& line, size_t budget, uint8_t& option) {
  option = line.next();
  if (option == ',') return true;  // an empty field
  if (option == kCarriageReturn || option == 0) return false;
  return skipPastComma(line, budget);
}

bool readNumberField(CommandLine& line, uint32_t& value) {
  value = 0;
  for (int digits = 0;; ++digits) {
    const uint8_t c = line.next();
    if (c < '0' || c > '9') return true;
    // Nine digits reach at most 999999999, which fits 32 bits; a tenth is refused before it can
    // overflow the value.
    if (digits == 9) return false;
    value = value * 10 + (c - '0');
  }
}

bool isTerminator(uint8_t c) {
  return c == kCarriageReturn || c == 0 || c == ';' || c == '#' || c == ' ' || c == '\t' || c == ',';
}

bool readNameField(CommandLine& line, std::string& name) {
  name.clear();
  if (isTerminator(line.peek())) return false;
  for (uint8_t c = line.peek(); !(c == 0 || c == kCarriageReturn || c == ' ' || c == '\t' || c == '#' ||
                                  c == ';' || c == '"');
       c = line.peek()) {
    name.push_back(char(c));
    line.next();
  }
  return true;
}

}  // namespace ovra::viewer::transform
