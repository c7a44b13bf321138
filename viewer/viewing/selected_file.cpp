/*
 * Brackets reads of the selected file between an open that notes its access time and a close that
 * puts it back. readSelectedChunk does both around a single read, so no handle stays open between
 * chunks, and a caller continues by passing in the position it advanced.
 */
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::viewing {

bool openSelectedFile(SelectedFile& selected, platform::FileSystem& files, const std::u16string& path,
                      uint8_t share) {
  // A file still open here gets its own access time back before the fields are reused.
  closeSelectedFile(selected);
  uint32_t attributes = 0;
  if (!files.attributesWide(path, attributes)) return false;
  selected.file = files.openWide(path, platform::openMode(platform::AccessRead, share,
                                                          platform::Disposition::OpenExisting,
                                                          platform::FileHint::RandomAccess));
  if (!selected.file) return false;
  selected.readOnly = (attributes & platform::kFileAttributeReadOnly) != 0;
  // Taken before any data is read, while the time is still the one to restore.
  selected.accessTimeSaved = selected.readOnly && selected.file->lastAccessTime(selected.lastAccessTime);
  return true;
}

void closeSelectedFile(SelectedFile& selected) {
  // Needs the open handle, so it comes before the reset.
  if (selected.file && selected.accessTimeSaved) selected.file->setLastAccessTime(selected.lastAccessTime);
  selected.file.reset();
  selected.readOnly = false;
  selected.accessTimeSaved = false;
}

uint8_t readSelectedChunk(const FileViewState& state, platform::FileSystem& files, uint64_t& position,
                          uint8_t* buffer, uint32_t count, uint64_t* fileSize) {
  SelectedFile selected;
  if (!openSelectedFile(selected, files, state.pathWide)) return ChunkOpenFailed;
  uint64_t size = 0;
  uint32_t done = 0;
  const bool read = selected.file->size(size) && selected.file->seek(position) &&
                    selected.file->read(buffer, count, done);
  // Closed before the result is judged, so a failed read releases the file too; `position` and
  // `fileSize` then stay untouched.
  closeSelectedFile(selected);
  if (!read) return ChunkReadFailed;
  if (fileSize) *fileSize = size;
  if (size == 0) return ChunkEmpty;
  position += done;
  return position < size ? ChunkMore : ChunkEnd;
}

}  // namespace ovra::viewer::viewing
