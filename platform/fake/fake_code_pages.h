#pragma once
// Code-page conversions for the native tests, with the system's strictness.

#include "platform/code_pages.h"

namespace ovra::platform {

class FakeCodePages final : public CodePages {
 public:
  bool utf8ToUtf16(const std::string& utf8, std::u16string& utf16) override;
};

}  // namespace ovra::platform
