#include "viewer/sound/sound_file_writer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "viewer/sound/sound_file.h"
#include "viewer/viewing/selected_file.h"

namespace ovra::viewer::sound {
namespace {

// Reads until `size` bytes arrived; false on a failure or an early end.
bool readAll(platform::File& file, uint8_t* buffer, uint32_t size) {
  for (uint32_t got = 0; got < size;) {
    uint32_t done = 0;
    if (!file.read(buffer + got, size - got, done) || done == 0) return false;
    got += done;
  }
  return true;
}

bool writeAll(platform::File& file, const uint8_t* data, size_t size) {
  uint32_t done = 0;
  return size == 0 || (file.write(data, uint32_t(size), done) && done == size);
}

// The bytes the file had when it was opened go out piece by piece; a file that shrinks meanwhile
// fails the copy, one that grows is copied to its old size, so the header stays true.
bool copySoundFile(platform::File& in, platform::FileSystem& files, const std::string& partPath) {
  uint64_t size = 0;
  if (!in.size(size) || size == 0 || size > kMaxSoundFileSize) return false;
  std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[kSoundPieceSize]);
  if (!piece) return false;
  uint32_t pieceSize = uint32_t(std::min<uint64_t>(size, kSoundPieceSize));
  SoundFilePlan plan;
  if (!readAll(in, piece.get(), pieceSize) || !planSoundFile(piece.get(), pieceSize, size, plan)) return false;
  auto out = files.open(partPath, platform::openMode(platform::AccessReadWrite, platform::ShareNone,
                                                     platform::Disposition::CreateAlways));
  if (!out || !writeAll(*out, plan.header, plan.headerSize) ||
      !writeAll(*out, piece.get() + plan.skip, pieceSize - plan.skip)) {
    return false;
  }
  for (uint64_t copied = pieceSize; copied < size; copied += pieceSize) {
    pieceSize = uint32_t(std::min<uint64_t>(size - copied, kSoundPieceSize));
    if (!readAll(in, piece.get(), pieceSize) || !writeAll(*out, piece.get(), pieceSize)) return false;
  }
  return true;
}

}  // namespace

bool writeSoundFile(platform::FileSystem& files, const std::u16string& selectedPath,
                    const std::string& soundPath, const std::string& partPath) {
  viewing::SelectedFile selected;
  if (!viewing::openSelectedFile(selected, files, selectedPath)) return false;
  const bool copied = copySoundFile(*selected.file, files, partPath);
  viewing::closeSelectedFile(selected);
  if (copied) {
    files.remove(soundPath);  // the old a1.dat; while another program holds it, it stays and the move fails
    if (files.move(partPath, soundPath)) return true;
  }
  files.remove(partPath);
  return false;
}

}  // namespace ovra::viewer::sound
