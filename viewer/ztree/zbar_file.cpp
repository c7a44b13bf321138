/*
 * Keeps the open, read and write steps for zbar.dat in one place, each reporting failure through
 * its result.
 */
#include "viewer/ztree/zbar_file.h"

namespace ovra::viewer::ztree {

platform::OpenMode zbarOpenMode(platform::Disposition disposition) {
  return platform::openMode(platform::AccessReadWrite, platform::ShareReadWrite, disposition);
}

platform::File* zbarFile(ZbarLink& link, platform::FileSystem& files,
                         platform::Disposition disposition,
                         std::unique_ptr<platform::File>& temporary) {
  // The kept handle ignores `disposition`. In either case the caller gets a borrowed pointer, and
  // `temporary` must outlive its use.
  if (link.zbarHandle) return link.zbarHandle.get();
  temporary = files.open(link.zbarPath, zbarOpenMode(disposition));
  return temporary.get();
}

bool readZbarRecord(platform::File& file, uint8_t* buffer, size_t more, size_t& length) {
  uint32_t got = 0;
  length = 0;
  if (!file.seek(0) || !file.read(buffer, kZbarHeaderRead, got) || got < kZbarHeaderRead ||
      buffer[kStatusOffset] == kStatusInvalid)
    return false;
  length = got;
  if (more == 0) return true;
  // A short read here still succeeds, so the caller must check `length`; the buffer needs room for
  // the header plus `more` bytes.
  if (!file.read(buffer + kZbarHeaderRead, uint32_t(more), got)) return false;
  length += got;
  return true;
}

bool writeZbarAt(platform::File& file, uint64_t offset, const uint8_t* data, size_t size) {
  uint32_t done = 0;
  // A partial write counts as failure.
  return file.seek(offset) && file.write(data, uint32_t(size), done) && done == size;
}

}  // namespace ovra::viewer::ztree
