#pragma once
// The system's code-page conversions, one call each.

#include "platform/code_pages.h"

namespace ovra::platform {

class Win32CodePages final : public CodePages {
 public:
  bool utf8ToUtf16(const std::string& utf8, std::u16string& utf16) override;
  bool utf16ToAnsi(const std::u16string& utf16, std::string& ansi) override;
};

}  // namespace ovra::platform
