#pragma once
// The test double of the file system: real files in a private temporary folder, with the share
// mode rules of Windows enforced among the handles this object has open (a second opener stands in
// for another process), and failures that tests can ask for. As on Windows, names are found in any
// case, and share modes bind the file, whichever of its names (or links) opened it.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

namespace ovra::platform {

class FakeFileSystem final : public FileSystem {
 public:
  FakeFileSystem();   // makes the folder
  ~FakeFileSystem() override;  // removes it with everything in it
  FakeFileSystem(const FakeFileSystem&) = delete;
  FakeFileSystem& operator=(const FakeFileSystem&) = delete;

  std::unique_ptr<File> open(const std::string& path, const OpenMode& mode) override;
  bool move(const std::string& from, const std::string& to) override;
  // Host names are UTF-8: the UTF-16 paths are stored as their UTF-8 form.
  bool moveWide(const std::u16string& from, const std::u16string& to) override;
  bool remove(const std::string& path) override;
  bool removeWide(const std::u16string& path) override;
  std::unique_ptr<File> openWide(const std::u16string& path, const OpenMode& mode) override;
  bool attributesWide(const std::u16string& path, uint32_t& attributes) override;
  // The host's device and inode numbers.
  bool identityWide(const std::u16string& path, FileIdentity& identity) override;

  // Where a Windows path (relative, or with a drive letter, '\' or '/') lives on the host: each
  // part that names nothing as spelled takes the spelling of an entry that differs from it only in
  // the case of its letters.
  std::string hostPath(const std::string& path) const;
  // Test helpers working on host files directly.
  void writeFile(const std::string& path, const std::string& content) const;
  bool exists(const std::string& path) const;
  std::string readFile(const std::string& path) const;
  std::vector<std::string> listFiles() const;  // names in the folder, sorted

  // The read-only attribute, and the last-access time a reader would change (reads update it, as
  // the system's access tracking does).
  void setReadOnly(const std::string& path, bool readOnly) const;
  uint64_t lastAccessTime(const std::string& path) const;
  void setLastAccessTime(const std::string& path, uint64_t time) const;
  // Every later read from (or write to) a file opened by this path fails, also through a handle
  // that is open already.
  void failReadsOf(const std::string& path) { failingReads_.insert(hostPath(path)); }
  void failWritesOf(const std::string& path) { failingWrites_.insert(hostPath(path)); }

 private:
  struct Opener {
    uint8_t access;
    uint8_t share;
  };
  class FakeFile;
  using Key = std::pair<uint64_t, uint64_t>;  // device and inode
  bool sharingAllows(const Key& key, const OpenMode& mode) const;
  // False when the path names nothing.
  bool isOpenWithoutDeleteSharing(const std::string& host) const;

  std::string root_;
  std::map<Key, std::vector<const Opener*>> openers_;
  std::set<std::string> failingReads_, failingWrites_;
};

}  // namespace ovra::platform
