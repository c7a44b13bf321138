#pragma once
// UTF-8 and UTF-16 conversions for the fakes, strict as the system's are with error checking:
// malformed input (overlong forms, surrogates in UTF-8, unpaired surrogates in UTF-16, code points
// past U+10FFFF, cut sequences) fails.

#include <string>

namespace ovra::platform {

bool decodeUtf8(const std::string& utf8, std::u16string& utf16);
bool encodeUtf8(const std::u16string& utf16, std::string& utf8);

}  // namespace ovra::platform
