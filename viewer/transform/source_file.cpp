/*
 * Holds one file open for reading, together with the size and identity taken at opening, which
 * later reads and name checks rely on until the file is closed.
 */
#include "viewer/transform/source_file.h"

namespace ovra::viewer::transform {

bool SourceFile::open(platform::FileSystem& files, const std::u16string& path) {
  if (!viewing::openSelectedFile(selected_, files, path, platform::ShareRead) || !selected_.file->size(size_)) {
    close();
    return false;
  }
  // An identity that cannot be had does not fail the opening; isNamedBy then answers false for
  // every path.
  identityKnown_ = selected_.file->identity(identity_);
  return true;
}

void SourceFile::close() {
  viewing::closeSelectedFile(selected_);
  size_ = 0;
  identityKnown_ = false;
}

bool SourceFile::readAt(uint64_t offset, uint8_t* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  return isOpen() && selected_.file->seek(offset) && selected_.file->read(buffer, count, done);
}

bool SourceFile::isNamedBy(platform::FileSystem& files, const std::u16string& path) const {
  platform::FileIdentity other;
  return identityKnown_ && files.identityWide(path, other) && other == identity_;
}

}  // namespace ovra::viewer::transform
