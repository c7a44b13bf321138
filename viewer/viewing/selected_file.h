#pragma once
// The open protocol of the selected file, used by every reader of it: opened only for the read,
// sharing reading and writing, and a read-only file gets its last-access time back when it is
// closed, so that viewing leaves no trace.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/file_system.h"
#include "viewer/viewing/file_view_state.h"

namespace ovra::viewer::viewing {

struct SelectedFile {
  std::unique_ptr<platform::File> file;
  bool readOnly = false;
  bool accessTimeSaved = false;
  uint64_t lastAccessTime = 0;

  bool isOpen() const { return file != nullptr; }
};

// False when the path has no attributes (missing) or the open is refused. A command that
// transforms the file shares reading only, so that nobody writes to it meanwhile.
bool openSelectedFile(SelectedFile& selected, platform::FileSystem& files, const std::u16string& path,
                      uint8_t share = platform::ShareReadWrite);
// Restores a read-only file's last-access time (failures ignored), then closes.
void closeSelectedFile(SelectedFile& selected);

// Status bytes of readSelectedChunk.
enum ChunkStatus : uint8_t {
  ChunkMore = 1,         // more data follows
  ChunkEnd = 0,          // the end of the file was reached
  ChunkEmpty = 0xFD,     // the file is empty
  ChunkReadFailed = 0xFE,
  ChunkOpenFailed = 0xFF,
};

// Opens the selected file, reads up to `count` bytes from `position` into `buffer`, closes it and
// advances `position` by the bytes read. `fileSize`, when given, receives the size the file had.
uint8_t readSelectedChunk(const FileViewState& state, platform::FileSystem& files, uint64_t& position,
                          uint8_t* buffer, uint32_t count, uint64_t* fileSize = nullptr);

}  // namespace ovra::viewer::viewing
