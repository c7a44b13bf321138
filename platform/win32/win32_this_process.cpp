/*
 * Answers questions about the running process and adjusts its priority, error dialogs and memory,
 * with each method going straight to the system. Queries that can fail say so by false or an empty
 * string.
 */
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
  // A path cut short returns the full 259, so that counts as failure; 258 characters is the
  // longest path given back.
  return n > 0 && n < 259 ? std::string(path, n) : std::string();
}

uint32_t Win32ThisProcess::processId() { return GetCurrentProcessId(); }

bool Win32ThisProcess::dataResource(int id, const uint8_t*& data, size_t& size) {
  HRSRC found = FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
  HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  // The bytes lie in the loaded module itself, so the caller must neither free nor change them.
  data = static_cast<const uint8_t*>(bytes);
  size = SizeofResource(nullptr, found);
  return true;
}

namespace {

// Indexed by PriorityClass, so the order must match that enum's first three values.
constexpr DWORD kPriorityClasses[] = {BELOW_NORMAL_PRIORITY_CLASS, NORMAL_PRIORITY_CLASS, ABOVE_NORMAL_PRIORITY_CLASS};

}  // namespace

bool Win32ThisProcess::setPriorityClass(PriorityClass priority) {
  // Other has no entry in the table.
  if (priority == PriorityClass::Other) return false;
  return SetPriorityClass(GetCurrentProcess(), kPriorityClasses[size_t(priority)]) != FALSE;
}

bool Win32ThisProcess::priorityClass(PriorityClass& priority) {
  const DWORD current = GetPriorityClass(GetCurrentProcess());
  if (current == 0) return false;
  // Stays Other for a class outside the table, such as high priority; that still counts as
  // success.
  priority = PriorityClass::Other;
  for (size_t i = 0; i < 3; ++i)
    if (kPriorityClasses[i] == current) priority = PriorityClass(i);
  return true;
}

void Win32ThisProcess::suppressCriticalErrorDialogs() { SetErrorMode(SEM_FAILCRITICALERRORS); }

bool Win32ThisProcess::trimWorkingSet() {
  // Both sizes at -1 ask Windows to remove as many pages as possible; they return when next
  // touched.
  return SetProcessWorkingSetSize(GetCurrentProcess(), SIZE_T(-1), SIZE_T(-1)) != 0;
}

}  // namespace ovra::platform
