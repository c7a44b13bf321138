#pragma once
// Conversions between the encodings the system uses for paths: ZTree reports UTF-8, files with
// any name are opened through UTF-16.

#include <string>

namespace ovra::platform {

class CodePages {
 public:
  virtual ~CodePages() = default;
  // Fails on bytes that are not well-formed UTF-8, so that no path is ever guessed.
  virtual bool utf8ToUtf16(const std::string& utf8, std::u16string& utf16) = 0;
  // To the system's ANSI code page, for display; characters it lacks become '?'.
  virtual bool utf16ToAnsi(const std::u16string& utf16, std::string& ansi) = 0;
};

}  // namespace ovra::platform
