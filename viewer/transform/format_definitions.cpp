/*
 * Searches the text of a definitions file for the header of one conversion pair and hands the
 * lines after it to the reader for its kind. One reader fills the caller's substitution table, the
 * other only checks that the lines are well formed. The first header whose two names match settles
 * the answer, so a malformed definition hides a later good one of the same pair.
 */
#include "viewer/transform/format_definitions.h"

namespace ovra::viewer::transform {
namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(c | 0x20);
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// `digits` hex digits at `at`, when all are there and valid.
bool readHex(std::string_view s, size_t at, size_t digits, uint32_t& value) {
  if (at + digits > s.size()) return false;
  value = 0;
  for (size_t k = 0; k < digits; ++k) {
    const int v = hexValue(s[at + k]);
    if (v < 0) return false;
    value = value * 16 + uint32_t(v);
  }
  return true;
}

// Reads three characters at `at` without a bounds check, so the caller must first know that they
// lie inside `file`.
bool sameName(std::string_view file, size_t at, std::string_view name) {
  if (name.size() != 3) return false;
  for (size_t k = 0; k < 3; ++k) {
    if (char(file[at + k] | 0x20) != char(name[k] | 0x20)) return false;
  }
  return true;
}

// "RM" or the replacement at `at`; `end` receives where it ends.
bool readSubstitute(std::string_view s, size_t at, bool twoBytes, Substitute& out, size_t& end) {
  if (s.substr(at, 2) == "RM") {
    out = Substitute{};
    end = at + 2;
    return true;
  }
  uint32_t value = 0;
  const size_t digits = twoBytes ? 4 : 2;
  if (!readHex(s, at, digits, value)) return false;
  out = Substitute{false, uint16_t(value)};
  end = at + digits;
  return true;
}

size_t lineEnd(std::string_view s, size_t at) {
  const size_t lf = s.find('\n', at);
  return lf == std::string_view::npos ? s.size() : lf + 1;
}

FormatDefinition readSubstitutions(std::string_view s, size_t start, bool twoBytes, SubstitutionTable& table) {
  table = SubstitutionTable{};
  table.twoBytes = twoBytes;
  table.entry.assign(twoBytes ? 65536 : 256, -1);
  const size_t limit = start + kSubstitutionBytes;
  for (size_t line = start; line < s.size() && line < limit; line = lineEnd(s, line)) {
    if (s[line] == ';') return FormatDefinition::Malformed;
    size_t end = 0;
    if (s.substr(line, 2) == "NF") {
      // `substr` throws when its start lies past the end, hence the length test before the read at
      // line + 3. For a key line, the comma found at line + 4 proves the same for line + 5.
      if (line + 3 > s.size() || !readSubstitute(s, line + 3, twoBytes, table.notFound, end) || end > limit)
        return FormatDefinition::Malformed;
      return FormatDefinition::Substitution;
    }
    uint32_t key = 0;
    Substitute substitute;
    if (!readHex(s, line, 4, key) || line + 4 >= s.size() || s[line + 4] != ',' ||
        !readSubstitute(s, line + 5, twoBytes, substitute, end) || end > limit) {
      return FormatDefinition::Malformed;
    }
    // The first line of a key counts; a key wider than the unit never matches.
    if (key < table.entry.size() && table.entry[key] < 0) {
      // The size before the push is the new element's index. With one-byte units, key 0141 (321)
      // lies beyond the 256 entries and is dropped, though its line must still be well formed.
      table.entry[key] = int32_t(table.substitutes.size());
      table.substitutes.push_back(substitute);
    }
  }
  return FormatDefinition::Malformed;  // no "NF" line within the room or the data
}

FormatDefinition checkFixedLines(std::string_view s, size_t start, bool twoBytes) {
  size_t line = start;
  for (int k = 0; k < 100; ++k) {
    uint32_t value = 0;
    if (line >= s.size() || !readHex(s, line, twoBytes ? 4 : 2, value)) return FormatDefinition::Malformed;
    // The hundredth line needs no line feed: lineEnd then gives the size, which is refused only
    // while another line is due.
    line = lineEnd(s, line);
  }
  return FormatDefinition::CheckedOnly;
}

}  // namespace

FormatDefinition findFormatDefinition(std::string_view file, std::string_view from, std::string_view to,
                                      SubstitutionTable& table) {
  constexpr size_t kHeader = 14;  // "$fff.ttt.k.w" and CR LF
  for (size_t lf = file.find('\n'); lf != std::string_view::npos; lf = file.find('\n', lf + 1)) {
    const size_t h = lf + 1;
    // Twelve characters reach the width letter at h + 11. CR LF is tested only once the names
    // match, so a header cut short there is Malformed, not Missing.
    if (h + 12 > file.size() || file[h] != '$' || !sameName(file, h + 1, from) || !sameName(file, h + 5, to))
      continue;
    if (h + kHeader > file.size() || file[h + 12] != '\r' || file[h + 13] != '\n') return FormatDefinition::Malformed;
    const char kind = char(file[h + 9] | 0x20);
    const bool twoBytes = char(file[h + 11] | 0x20) != 'b';
    if (kind == 's') return readSubstitutions(file, h + kHeader, twoBytes, table);
    if (kind == 'f') return checkFixedLines(file, h + kHeader, twoBytes);
    return FormatDefinition::Malformed;
  }
  return FormatDefinition::Missing;
}

}  // namespace ovra::viewer::transform
