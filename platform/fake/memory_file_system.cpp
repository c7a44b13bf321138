/*
 * Keeps each file as one string in a map keyed by its UTF-8 path. Opening a file checks the
 * disposition, then returns a handle with its own position that refers to the string in the map,
 * so handles on one path see each other's writes at once. The access, share and hint fields of the
 * mode are not looked at. The wide calls convert the path first and fail when it has an unpaired
 * surrogate.
 */
#include "platform/fake/memory_file_system.h"

#include "platform/fake/unicode.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ovra::platform {
namespace {

// This is the address of the string object, not of its characters, so the identity stays the same
// when the file grows and its buffer moves.
FileIdentity identityOf(const std::string& bytes) { return FileIdentity{0, uint64_t(reinterpret_cast<uintptr_t>(&bytes))}; }

class MemoryFile final : public File {
 public:
  explicit MemoryFile(std::string& bytes) : bytes_(bytes) {}

  bool read(void* buffer, uint32_t size, uint32_t& done) override {
    // With 10 bytes and the position at 8, a read of 4 gives 2. At or past the end it succeeds
    // with 0, and testing the position first keeps the subtraction from wrapping.
    done = position_ < bytes_.size() ? uint32_t(std::min<size_t>(size, bytes_.size() - position_)) : 0;
    if (done != 0) std::memcpy(buffer, bytes_.data() + position_, done);
    position_ += done;
    return true;
  }
  bool write(const void* data, uint32_t size, uint32_t& done) override {
    // A write past the end fills the gap with zero bytes: 5 bytes written at 15 into a 10-byte
    // file make it 20 long, with 10 to 14 zero.
    if (bytes_.size() < position_ + size) bytes_.resize(position_ + size);
    if (size != 0) std::memcpy(&bytes_[position_], data, size);
    position_ += size;
    done = size;
    return true;
  }
  bool seek(uint64_t offset) override {
    position_ = size_t(offset);
    return true;
  }
  bool size(uint64_t& size) override {
    size = bytes_.size();
    return true;
  }
  bool truncateHere() override {
    // A position past the end lengthens the file with zero bytes.
    bytes_.resize(position_);
    return true;
  }
  bool identity(FileIdentity& identity) override {
    identity = identityOf(bytes_);
    return true;
  }

 private:
  std::string& bytes_;
  size_t position_ = 0;
};

}  // namespace

std::unique_ptr<File> MemoryFileSystem::open(const std::string& path, const OpenMode& mode) {
  const auto it = files.find(path);
  const bool exists = it != files.end();
  switch (mode.disposition) {
    case Disposition::CreateNew:
      if (exists) return nullptr;
      break;
    case Disposition::OpenExisting:
    case Disposition::TruncateExisting:
      if (!exists) return nullptr;
      break;
    case Disposition::CreateAlways:
    case Disposition::OpenAlways:
      break;
  }
  // Creates the missing file for CreateNew, CreateAlways and OpenAlways; the dispositions that
  // need an existing one have already returned.
  std::string& bytes = files[path];
  if (mode.disposition == Disposition::CreateAlways || mode.disposition == Disposition::TruncateExisting)
    bytes.clear();
  return std::make_unique<MemoryFile>(bytes);
}

bool MemoryFileSystem::move(const std::string& from, const std::string& to) {
  const auto it = files.find(from);
  if (it == files.end() || files.count(to) != 0) return false;
  // Adding the new key leaves the iterator valid, as std::map does not move its nodes.
  files[to] = std::move(it->second);
  files.erase(from);
  return true;
}

bool MemoryFileSystem::moveWide(const std::u16string& from, const std::u16string& to) {
  std::string from8, to8;
  return encodeUtf8(from, from8) && encodeUtf8(to, to8) && move(from8, to8);
}

std::unique_ptr<File> MemoryFileSystem::openWide(const std::u16string& path, const OpenMode& mode) {
  std::string path8;
  return encodeUtf8(path, path8) ? open(path8, mode) : nullptr;
}

bool MemoryFileSystem::attributesWide(const std::u16string& path, uint32_t& attributes) {
  std::string path8;
  if (!encodeUtf8(path, path8) || files.count(path8) == 0) return false;
  attributes = kFileAttributeNormal;
  return true;
}

bool MemoryFileSystem::identityWide(const std::u16string& path, FileIdentity& identity) {
  std::string path8;
  if (!encodeUtf8(path, path8)) return false;
  const auto it = files.find(path8);
  if (it == files.end()) return false;
  identity = identityOf(it->second);
  return true;
}

bool MemoryFileSystem::remove(const std::string& path) { return files.erase(path) != 0; }

bool MemoryFileSystem::removeWide(const std::u16string& path) {
  std::string path8;
  return encodeUtf8(path, path8) && remove(path8);
}

}  // namespace ovra::platform
