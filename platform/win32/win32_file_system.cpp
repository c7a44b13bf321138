/*
 * Opens, moves, deletes and identifies files through the Win32 calls, in ANSI and UTF-16 forms.
 * Both open calls translate the portable OpenMode into CreateFile's arguments with the small
 * helpers below, and fileOf wraps the resulting handle in a Win32File. That object owns the handle
 * and does all further reading, writing and positioning. Failures come back as null or false.
 */
#include "platform/win32/win32_file_system.h"

#include <windows.h>

namespace ovra::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 paths are passed to the W calls as they are");

namespace {

bool identityOf(HANDLE handle, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(handle, &info)) return false;
  identity.volume = info.dwVolumeSerialNumber;
  // Joins the two halves into one 64-bit index: high 1 and low 2 give 0x100000002. Only together
  // with the volume's serial number does it tell files apart.
  identity.index = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return true;
}

// Owns an open handle and closes it on destruction. Read, write and truncateHere share the
// handle's one file position, which seek sets.
class Win32File final : public File {
 public:
  explicit Win32File(HANDLE handle) : handle_(handle) {}
  ~Win32File() override { CloseHandle(handle_); }

  // At the end of the file the call succeeds with `done` 0, so a reader must check the count as
  // well as the result.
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
  // Counts from the start of the file. A position beyond the end is accepted; the file grows only
  // by a later write or truncateHere.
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
  // Sets the end of the file at the current position, so seek comes first; a position beyond the
  // old end lengthens the file.
  bool truncateHere() override { return SetEndOfFile(handle_) != FALSE; }
  bool lastAccessTime(uint64_t& time) override {
    FILETIME t;
    if (!GetFileTime(handle_, nullptr, &t, nullptr)) return false;
    time = (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return true;
  }
  // Splits the value the way lastAccessTime joined it. The null arguments leave the creation and
  // last write times unchanged.
  bool setLastAccessTime(uint64_t time) override {
    FILETIME t;
    t.dwLowDateTime = DWORD(time);
    t.dwHighDateTime = DWORD(time >> 32);
    return SetFileTime(handle_, nullptr, &t, nullptr) != FALSE;
  }
  bool identity(FileIdentity& identity) override { return identityOf(handle_, identity); }

 private:
  HANDLE handle_;
};

// The flags combine; with neither set the result is 0, which opens a file without the right to
// read or write its data.
DWORD desiredAccess(uint8_t access) {
  return ((access & AccessRead) ? GENERIC_READ : 0) | ((access & AccessWrite) ? GENERIC_WRITE : 0);
}

// A flag left out makes other openers asking for that access fail while the handle is open; 0
// shares nothing.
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
  // Reached only by a value outside the enum; it falls back to the choice that neither creates nor
  // empties a file.
  return OPEN_EXISTING;
}

DWORD flagsOf(FileHint hint) {
  switch (hint) {
    case FileHint::SequentialScan: return FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN;
    case FileHint::RandomAccess: return FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS;
    case FileHint::None: break;
  }
  return FILE_ATTRIBUTE_NORMAL;
}

std::unique_ptr<File> fileOf(HANDLE h) {
  // CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so a plain null test would
  // wrap a failed open.
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(h);
}

const wchar_t* wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

}  // namespace

std::unique_ptr<File> Win32FileSystem::open(const std::string& path, const OpenMode& mode) {
  return fileOf(CreateFileA(path.c_str(), desiredAccess(mode.access), shareMode(mode.share), nullptr,
                            creation(mode.disposition), flagsOf(mode.hint), nullptr));
}

std::unique_ptr<File> Win32FileSystem::openWide(const std::u16string& path, const OpenMode& mode) {
  return fileOf(CreateFileW(wide(path), desiredAccess(mode.access), shareMode(mode.share), nullptr,
                            creation(mode.disposition), flagsOf(mode.hint), nullptr));
}

// `attributes` is written only on success. Directories have attributes too, so true does not mean
// that the path names a regular file.
bool Win32FileSystem::attributesWide(const std::u16string& path, uint32_t& attributes) {
  const DWORD a = GetFileAttributesW(wide(path));
  if (a == INVALID_FILE_ATTRIBUTES) return false;
  attributes = a;
  return true;
}

// Two paths that lead to the same file yield the same identity, however they are spelled.
// FILE_FLAG_BACKUP_SEMANTICS lets directories be opened as well.
bool Win32FileSystem::identityWide(const std::u16string& path, FileIdentity& identity) {
  // No access asked: only the file's information is read, whatever its openers share.
  const HANDLE h = CreateFileW(wide(path), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  const bool known = identityOf(h, identity);
  CloseHandle(h);
  return known;
}

// MoveFile does not replace an existing target: the move fails and both files stay.
bool Win32FileSystem::move(const std::string& from, const std::string& to) {
  return MoveFileA(from.c_str(), to.c_str()) != FALSE;
}

bool Win32FileSystem::moveWide(const std::u16string& from, const std::u16string& to) {
  return MoveFileW(wide(from), wide(to)) != FALSE;
}

bool Win32FileSystem::remove(const std::string& path) { return DeleteFileA(path.c_str()) != FALSE; }

bool Win32FileSystem::removeWide(const std::u16string& path) { return DeleteFileW(wide(path)) != FALSE; }

}  // namespace ovra::platform
