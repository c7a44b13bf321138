#include "platform/fake/fake_code_pages.h"

#include "platform/fake/unicode.h"

namespace ovra::platform {

bool FakeCodePages::utf8ToUtf16(const std::string& utf8, std::u16string& utf16) {
  return decodeUtf8(utf8, utf16);
}

}  // namespace ovra::platform
