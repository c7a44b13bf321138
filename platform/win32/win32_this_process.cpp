#include "platform/win32/win32_this_process.h"

#include <windows.h>

namespace ovra::platform {

bool Win32ThisProcess::version(uint32_t& platformId, uint32_t& majorVersion) {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
#endif
  if (!GetVersionExA(&info)) return false;
  platformId = info.dwPlatformId;
  majorVersion = info.dwMajorVersion;
  return true;
}

std::string Win32ThisProcess::modulePath() {
  char path[260] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, 259);
  return n > 0 && n < 259 ? std::string(path, n) : std::string();
}

uint32_t Win32ThisProcess::processId() { return GetCurrentProcessId(); }

bool Win32ThisProcess::dataResource(int id, const uint8_t*& data, size_t& size) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  data = static_cast<const uint8_t*>(bytes);
  size = SizeofResource(nullptr, found);
  return true;
}

bool Win32ThisProcess::setPriority(bool normal) {
  return SetPriorityClass(GetCurrentProcess(), normal ? NORMAL_PRIORITY_CLASS : BELOW_NORMAL_PRIORITY_CLASS) != FALSE;
}

void Win32ThisProcess::suppressCriticalErrorDialogs() { SetErrorMode(SEM_FAILCRITICALERRORS); }

}  // namespace ovra::platform
