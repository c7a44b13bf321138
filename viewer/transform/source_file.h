#pragma once
// The file a command reads (the highlighted file): opened when the command starts and held until it
// ends, for reading and sharing reading only, so that no other program writes to it meanwhile; the
// same for every command. It is opened through the selected file's protocol, so a read-only file
// gets its last-access time back. Its identity tells whether another name reaches the same file.

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::transform {

class SourceFile {
 public:
  SourceFile() = default;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile() { close(); }

  // False when the file is missing, a directory, or open for writing by another program.
  bool open(platform::FileSystem& files, const std::u16string& path);
  void close();
  bool isOpen() const { return selected_.isOpen(); }
  // The size the file had when it was opened; nobody can change it while it is held.
  uint64_t size() const { return size_; }
  // Reads up to `count` bytes at `offset`; `done` is how many arrived.
  bool readAt(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t& done);
  // Whether `path` names this file, under whatever spelling: judged by the system's identity of
  // both, so a name whose identity cannot be told is not this file.
  bool isNamedBy(platform::FileSystem& files, const std::u16string& path) const;

 private:
  viewing::SelectedFile selected_;
  uint64_t size_ = 0;
  platform::FileIdentity identity_;
  bool identityKnown_ = false;
};

}  // namespace ovra::viewer::transform
