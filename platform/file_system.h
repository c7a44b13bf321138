#pragma once
// Files as the system offers them: opened with an access, a share mode and a disposition, so that
// share modes can serve as locks between processes. Paths are 8-bit strings in the system's ANSI
// code page, as the programs' own files and command lines use them.

#include <cstdint>
#include <memory>
#include <string>

namespace ovra::platform {

enum FileAccess : uint8_t { AccessRead = 1, AccessWrite = 2, AccessReadWrite = 3 };

// Which accesses other openers of the same file may have while this handle is open.
enum FileShare : uint8_t { ShareNone = 0, ShareRead = 1, ShareWrite = 2, ShareReadWrite = 3, ShareDelete = 4 };

enum class Disposition : uint8_t {
  CreateNew,         // fails if the file exists
  CreateAlways,      // creates, or truncates an existing file
  OpenExisting,      // fails if the file does not exist
  OpenAlways,        // opens, or creates a missing file
  TruncateExisting,  // opens an existing file and truncates it
};

enum class FileHint : uint8_t { None, SequentialScan, RandomAccess };

// Attribute bits as the system reports them.
constexpr uint32_t kFileAttributeReadOnly = 0x01;
constexpr uint32_t kFileAttributeDirectory = 0x10;
constexpr uint32_t kFileAttributeNormal = 0x80;

struct OpenMode {
  uint8_t access = AccessRead;
  uint8_t share = ShareNone;
  Disposition disposition = Disposition::OpenExisting;
  FileHint hint = FileHint::None;
};

constexpr OpenMode openMode(uint8_t access, uint8_t share, Disposition disposition,
                            FileHint hint = FileHint::None) {
  return OpenMode{access, share, disposition, hint};
}

// What tells one file from another whatever the spelling of its name (relative, ".\", "..\", a
// short 8.3 name, another case, a link): the volume's serial number and the file's index on it.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity& other) const { return volume == other.volume && index == other.index; }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

// An open file; closing it is destroying it.
class File {
 public:
  virtual ~File() = default;
  // Reads up to `size` bytes at the current position; `done` is how many arrived (0 at the end).
  virtual bool read(void* buffer, uint32_t size, uint32_t& done) = 0;
  virtual bool write(const void* data, uint32_t size, uint32_t& done) = 0;
  virtual bool seek(uint64_t offset) = 0;
  virtual bool size(uint64_t& size) = 0;
  // Makes the current position the end of the file.
  virtual bool truncateHere() = 0;
  // The last-access time in the system's 100-nanosecond units, and setting it back, so that a
  // reader can leave no trace on a read-only file.
  virtual bool lastAccessTime(uint64_t& /*time*/) { return false; }
  virtual bool setLastAccessTime(uint64_t /*time*/) { return false; }
  // The file's identity; false when the system cannot tell it.
  virtual bool identity(FileIdentity& /*identity*/) { return false; }
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Null when the system refuses the open (missing file, sharing violation, no access, ...).
  virtual std::unique_ptr<File> open(const std::string& path, const OpenMode& mode) = 0;
  // Renames without replacing: fails when `to` exists or `from` is open without delete sharing.
  virtual bool move(const std::string& from, const std::string& to) = 0;
  // The same with UTF-16 paths, for names that the ANSI code page cannot spell.
  virtual bool moveWide(const std::u16string& from, const std::u16string& to) = 0;
  virtual bool remove(const std::string& path) = 0;
  // Deletes a file of any name, by its UTF-16 path; fails while it is open without delete sharing.
  virtual bool removeWide(const std::u16string& path) = 0;
  // Files of any name, by their UTF-16 path.
  virtual std::unique_ptr<File> openWide(const std::u16string& path, const OpenMode& mode) = 0;
  // The attribute bits of a file or folder; false when the path names nothing.
  virtual bool attributesWide(const std::u16string& path, uint32_t& attributes) = 0;
  // The identity of the file a UTF-16 path names, asked without reading or writing it, so that no
  // share mode of its openers refuses the question; false when the path names no file or the
  // system cannot tell.
  virtual bool identityWide(const std::u16string& /*path*/, FileIdentity& /*identity*/) { return false; }
};

}  // namespace ovra::platform
