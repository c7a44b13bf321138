#include "platform/win32/win32_code_pages.h"

#include <windows.h>

namespace ovra::platform {

bool Win32CodePages::utf8ToUtf16(const std::string& utf8, std::u16string& utf16) {
  utf16.clear();
  if (utf8.empty()) return true;  // the system refuses a conversion of nothing
  // UTF-8 never needs fewer bytes than UTF-16 needs code units.
  utf16.resize(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), int(utf8.size()),
                                    reinterpret_cast<wchar_t*>(&utf16[0]), int(utf16.size()));
  utf16.resize(n > 0 ? size_t(n) : 0);
  return n > 0;
}


bool Win32CodePages::utf16ToAnsi(const std::u16string& utf16, std::string& ansi) {
  ansi.clear();
  if (utf16.empty()) return true;
  // Double-byte code pages need at most two bytes per UTF-16 code unit.
  ansi.resize(utf16.size() * 2);
  const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(utf16.data()),
                                    int(utf16.size()), &ansi[0], int(ansi.size()), nullptr, nullptr);
  ansi.resize(n > 0 ? size_t(n) : 0);
  return n > 0;
}

}  // namespace ovra::platform
