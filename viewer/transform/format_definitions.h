#pragma once
// Ovra.fmt: the format conversions a user defines beyond the built-in ones. A definition starts a
// line (never the first one) with "$", the "from" name, a separator, the "to" name, a separator,
// the kind letter, a separator, the width letter and CR LF. Kind "s" is a substitution table: one
// line per key (four hex digits, a comma, "RM" or the replacement: one hex byte for width "b",
// two otherwise) ended by an "NF" line for what no key matches. Kind "f" is 100 lines that each
// begin with one hex byte (width "b") or two; it is checked but has no conversion.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace ovra::viewer::transform {

constexpr size_t kFormatFileBytes = 50'000;     // only this much of Ovra.fmt is read
constexpr size_t kSubstitutionBytes = 1'792;    // room of a kind "s" definition's entries

// What a unit becomes: its replacement, or nothing.
struct Substitute {
  bool remove = true;
  uint16_t value = 0;
};

struct SubstitutionTable {
  bool twoBytes = false;                 // width other than "b": units of two bytes, little-endian
  std::vector<int32_t> entry;            // per unit value: index into `substitutes`, or -1
  std::vector<Substitute> substitutes;
  Substitute notFound;                   // the "NF" line
};

enum class FormatDefinition : uint8_t {
  Missing,       // no definition of this pair
  Malformed,     // the first definition of the pair breaks the rules
  Substitution,  // kind "s", table filled
  CheckedOnly,   // kind "f": valid, but nothing to convert with
};

// Looks for the first definition of `from` to `to` (three letters each, compared without case).
FormatDefinition findFormatDefinition(std::string_view file, std::string_view from, std::string_view to,
                                      SubstitutionTable& table);

}  // namespace ovra::viewer::transform
