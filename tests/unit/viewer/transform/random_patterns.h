#pragma once
// Random pattern texts and file bytes drawn from small alphabets, so that matches are frequent:
// letters of both cases, accented letters of both tables, digits, white space, line ends and other
// delimiters. Used by the differential tests and the fuzz target alike.

#include <cstdint>
#include <random>
#include <string>

namespace ovra::viewer::transform::reference {

constexpr char kFileAlphabet[] =
    "aAeEnNsSxyz019 _\t\r\n.,;"
    "\x82\x90\x88\xA4\xA5\xE9\xC9\xF1\xD1\x8A\x9A\xFF\x00";
constexpr size_t kFileAlphabetSize = sizeof(kFileAlphabet) - 1;

// One element of pattern text: a plain byte of the alphabet, ".", or an escape.
inline std::string randomElementText(std::mt19937& random) {
  static const char* const kEscapes[] = {"\\s", "\\d", "\\h", "\\,", "\\.", "\\\\", "\\t", "\\l", "\\c", "\\x41",
                                         "\\x0D", "\\xE9"};
  const unsigned roll = random() % 10;
  if (roll == 0) return ".";
  if (roll == 1) return kEscapes[random() % (sizeof(kEscapes) / sizeof(*kEscapes))];
  char c = kFileAlphabet[random() % kFileAlphabetSize];
  while (c == ',' || c == '.' || c == '\\' || c == '\r' || c == 0) c = kFileAlphabet[random() % kFileAlphabetSize];
  return std::string(1, c);
}

// A pattern text with its closing comma; sometimes with word boundaries at either end.
inline std::string randomPatternText(std::mt19937& random, size_t maxElements) {
  std::string text;
  const bool leading = random() % 4 == 0, trailing = random() % 4 == 0;
  if (leading) text += "\\b";
  const size_t count = 1 + random() % maxElements;
  for (size_t i = 0; i < count; ++i) text += randomElementText(random);
  if (trailing) text += "\\b";
  return text + ",";
}

inline std::string randomFile(std::mt19937& random, size_t size) {
  std::string file(size, '\0');
  for (char& c : file) c = kFileAlphabet[random() % kFileAlphabetSize];
  return file;
}

inline char randomCaseLetter(std::mt19937& random) { return "yYoOaA"[random() % 6]; }

// The patterns that cost the most: mostly wide classes (no element rare enough to anchor the
// scan), up to `maxElements` long, over text made mostly of the bytes they accept.
inline std::string randomClassPatternText(std::mt19937& random, size_t maxElements) {
  static const char* const kElements[] = {"\\h", "\\h", "\\h", "\\d", ".", "\\s", "a", "0"};
  std::string text = random() % 4 == 0 ? "\\b" : "";
  for (size_t count = 1 + random() % maxElements; count > 0; --count) text += kElements[random() % 8];
  return text + (random() % 4 == 0 ? "\\b," : ",");
}

inline std::string randomHexText(std::mt19937& random, size_t size) {
  static const char kHexAlphabet[] = "0123456789abcdefABCDEF0a0a0a 9_\r";
  std::string file(size, '\0');
  for (char& c : file) c = kHexAlphabet[random() % (sizeof(kHexAlphabet) - 1)];
  return file;
}

}  // namespace ovra::viewer::transform::reference
