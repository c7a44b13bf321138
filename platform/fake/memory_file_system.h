#pragma once
// A file system held in memory, for benchmarks and fuzz targets that must not pay for disk calls:
// files are byte strings (UTF-16 paths are stored as their UTF-8 form), every open sees the same
// bytes, and there are no share modes, folders or failures; a file must not be moved or removed
// while it is open. Tests that need the system's rules use FakeFileSystem instead.

#include <map>
#include <string>

#include "platform/file_system.h"

namespace ovra::platform {

class MemoryFileSystem final : public FileSystem {
 public:
  std::unique_ptr<File> open(const std::string& path, const OpenMode& mode) override;
  bool move(const std::string& from, const std::string& to) override;
  bool moveWide(const std::u16string& from, const std::u16string& to) override;
  bool remove(const std::string& path) override;
  bool removeWide(const std::u16string& path) override;
  std::unique_ptr<File> openWide(const std::u16string& path, const OpenMode& mode) override;
  bool attributesWide(const std::u16string& path, uint32_t& attributes) override;
  // A file's identity is where its bytes are kept.
  bool identityWide(const std::u16string& path, FileIdentity& identity) override;

  std::map<std::string, std::string> files;
};

}  // namespace ovra::platform
