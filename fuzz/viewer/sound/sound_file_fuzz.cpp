// Any bytes as the first piece of a selected file: the decision whether and how it plays must stay
// inside the piece, and what it plans must describe the file. The first four bytes, when present,
// add to the file's size, as for a file longer than its first piece.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "viewer/sound/sound_file.h"

using namespace ovra::viewer::sound;

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size - 4 > kSoundPieceSize) return 0;
  const uint8_t* piece = data + 4;
  const uint32_t pieceSize = uint32_t(size - 4);
  const uint64_t fileSize = pieceSize + uint64_t(le32(data) % 1000);
  SoundFilePlan plan;
  if (!planSoundFile(piece, pieceSize, fileSize, plan)) return 0;
  if (plan.skip >= pieceSize || fileSize > kMaxSoundFileSize) std::abort();
  if (plan.headerSize == 0) {
    if (plan.skip != 0 || std::memcmp(piece, "RIFF", 4) != 0) std::abort();
    return 0;
  }
  // The header's two lengths agree with the file and with each other.
  const uint32_t dataLength = le32(plan.header + 54);
  if (plan.headerSize != kMpegLayer3HeaderSize || dataLength != fileSize - plan.skip ||
      le32(plan.header + 4) != dataLength + 50 || piece[plan.skip] != 0xFF) {
    std::abort();
  }
  return 0;
}
