/*
 * Turns the text of a search pattern or a replacement into the arrays that matching and replacing
 * work from. Both compilers take the command line byte by byte up to an unescaped comma and share
 * literalEscape for the escapes that mean one byte. Only patterns go on to classEscape; a
 * replacement accepts \o instead. setCaseMode has to run first, as compilePattern folds plain
 * characters through the mode it fills.
 */
#include "viewer/transform/search_pattern.h"

namespace ovra::viewer::transform {
namespace {

int hexDigit(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The escapes that stand for one literal byte (\, \. \\ \t \f \l \c \xHH); false for others.
bool literalEscape(CommandLine& line, uint8_t letter, uint8_t& byte) {
  switch (letter) {
    case ',': case '.': case '\\': byte = letter; return true;
    case 't': byte = 0x09; return true;
    case 'f': byte = 0x0C; return true;
    case 'l': byte = 0x0A; return true;
    case 'c': byte = 0x0D; return true;
    case 'x': {
      const int high = hexDigit(line.peek());
      const int low = hexDigit(line.peek(1));
      // Both digits are checked by peeking before either is taken. \x4A gives high 4 and low 10,
      // so 4 << 4 | 10 = 0x4A.
      if (high < 0 || low < 0) return false;
      line.next();
      line.next();
      byte = uint8_t(high << 4 | low);
      return true;
    }
    default: return false;
  }
}

PatternElement classEscape(uint8_t letter) {
  switch (letter) {
    case 's': return kClassElement | kClassWhite;
    case 'd': return kClassElement | kClassDecimal;
    case 'h': return kClassElement | kClassHex;
    case 'b': return kWordBoundary;
    default: return 0;
  }
}

}  // namespace

bool setCaseMode(uint8_t field, CharSet preselected, CaseMode& mode) {
  // Bit 0x20 is what separates lower from upper case in ASCII, so O (0x4F) reduces accents and o
  // (0x6F) does not.
  mode.reduceAccents = (field & 0x20) == 0;
  mode.mode = foldOption(field);
  switch (mode.mode) {
    case 'y': mode.table = preselected; return true;
    case 'o': mode.table = CharSet::Oem; return true;
    case 'a': mode.table = CharSet::Ansi; return true;
    default: return false;
  }
}

bool compilePattern(CommandLine& line, const CaseMode& mode, SearchPattern& pattern) {
  pattern = SearchPattern{};
  size_t boundaries = 0;
  bool innerBoundary = false;  // a \b that turned out not to be the last element
  for (;;) {
    uint8_t c = line.next();
    if (c == ',') break;
    if (c == kCarriageReturn || c == 0) return false;
    PatternElement element;
    if (c == '.') {
      element = kAnyByte;
    } else if (c == '\\') {
      const uint8_t letter = line.next();
      uint8_t byte = 0;
      if (literalEscape(line, letter, byte)) element = byte;
      else if ((element = classEscape(letter)) == 0) return false;
    } else {
      element = comparedForm(mode, c);
    }
    if (pattern.length == kMaxPatternElements) return false;
    // Looks back at the previous element: a \b followed by anything is inner, unless it is the
    // leading one at index 0. In a\bc the flag is set when c arrives; in a\b it stays false.
    if (pattern.length > 0 && pattern.elements[pattern.length - 1] == kWordBoundary &&
        !(pattern.length == 1 && pattern.leadingBoundary))
      innerBoundary = true;
    if (element == kWordBoundary) {
      ++boundaries;
      if (pattern.length == 0) pattern.leadingBoundary = true;
    }
    pattern.hasClass |= isClass(element);
    pattern.elements[pattern.length++] = element;
  }
  if (pattern.length == 0 || innerBoundary) return false;
  pattern.trailingBoundary =
      pattern.elements[pattern.length - 1] == kWordBoundary && !(pattern.length == 1);
  if (pattern.length == 1 && pattern.leadingBoundary) return false;
  // \b\b passes the tests above, as its first element leads and its second trails, yet it holds
  // nothing to search for.
  if (boundaries == 2 && pattern.length == 2) return false;
  return true;
}

bool compileReplacement(CommandLine& line, Replacement& replacement) {
  replacement = Replacement{};
  size_t items = 0;
  for (;;) {
    const uint8_t c = line.next();
    if (c == ',') return true;
    if (c == kCarriageReturn || c == 0 || c == '.') return false;
    // Every item counts, \o included although it stores no byte, so length stays within bytes.
    if (++items > kMaxPatternElements) return false;
    uint8_t byte = c;
    if (c == '\\') {
      const uint8_t letter = line.next();
      if (letter == 'o') {
        replacement.extractMatches = true;
        continue;
      }
      if (!literalEscape(line, letter, byte)) return false;
    }
    replacement.bytes[replacement.length++] = byte;
  }
}

}  // namespace ovra::viewer::transform
