#include "platform/win32/win32_file_system.h"

#include <windows.h>

namespace ovra::platform {
namespace {

class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }

  bool read(void* buffer, uint32_t size, uint32_t& done) override {
    DWORD got = 0;
    const BOOL ok = ReadFile(handle_, buffer, size, &got, nullptr);
    done = got;
    return ok != FALSE;
  }
  bool write(const void* data, uint32_t size, uint32_t& done) override {
    DWORD put = 0;
    const BOOL ok = WriteFile(handle_, data, size, &put, nullptr);
    done = put;
    return ok != FALSE;
  }
  bool seek(uint64_t offset) override {
    LARGE_INTEGER to;
    to.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN) != FALSE;
  }
  bool size(uint64_t& size) override {
    LARGE_INTEGER s;
    if (!GetFileSizeEx(handle_, &s)) return false;
    size = uint64_t(s.QuadPart);
    return true;
  }
  bool truncateHere() override { return SetEndOfFile(handle_) != FALSE; }

 private:
  HANDLE handle_;
};

DWORD desiredAccess(uint8_t access) {
  return ((access & AccessRead) ? GENERIC_READ : 0) | ((access & AccessWrite) ? GENERIC_WRITE : 0);
}

DWORD shareMode(uint8_t share) {
  return ((share & ShareRead) ? FILE_SHARE_READ : 0) | ((share & ShareWrite) ? FILE_SHARE_WRITE : 0) |
         ((share & ShareDelete) ? FILE_SHARE_DELETE : 0);
}

DWORD creation(Disposition d) {
  switch (d) {
    case Disposition::CreateNew: return CREATE_NEW;
    case Disposition::CreateAlways: return CREATE_ALWAYS;
    case Disposition::OpenExisting: return OPEN_EXISTING;
    case Disposition::OpenAlways: return OPEN_ALWAYS;
    case Disposition::TruncateExisting: return TRUNCATE_EXISTING;
  }
  return OPEN_EXISTING;
}

}  // namespace

std::unique_ptr<File> Win32FileSystem::open(const std::string& path, const OpenMode& mode) {
  const DWORD flags = FILE_ATTRIBUTE_NORMAL |
                      (mode.hint == FileHint::SequentialScan ? FILE_FLAG_SEQUENTIAL_SCAN : 0);
  HANDLE h = CreateFileA(path.c_str(), desiredAccess(mode.access), shareMode(mode.share), nullptr,
                         creation(mode.disposition), flags, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(h);
}

bool Win32FileSystem::move(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 paths are passed to the W calls as they are");

bool Win32FileSystem::moveWide(const std::u16string& from, const std::u16string& to) {
  return MoveFileW(reinterpret_cast<const wchar_t*>(from.c_str()),
                   reinterpret_cast<const wchar_t*>(to.c_str())) != FALSE;
}

bool Win32FileSystem::remove(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

}  // namespace ovra::platform
