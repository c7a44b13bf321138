#pragma once
// Code-page conversions for the native tests, with the system's strictness; the ANSI code page
// is Windows-1252, the one of a Western system.

#include "platform/code_pages.h"

namespace ovra::platform {

class FakeCodePages final : public CodePages {
 public:
  bool utf8ToUtf16(const std::string& utf8, std::u16string& utf16) override;
  bool utf16ToAnsi(const std::u16string& utf16, std::string& ansi) override;
};

}  // namespace ovra::platform
