/*
 * Keeps each bitmap as a copy of its header and palette plus a zeroed pixel buffer, owned by a map
 * whose key, the object's address, is the handle. Both creation calls go through make, which
 * checks the header; readPixels later decodes the stored rows into 32-bit bottom-up pixels.
 */
#include "platform/fake/fake_dib_factory.h"

#include <cstring>

namespace ovra::platform {

FakeDibFactory::Bitmap* FakeDibFactory::make(const BitmapInfo& info, bool section) {
  const BitmapInfoHeader& h = info.header;
  // Widened before negating, because the lowest 32-bit height has no positive 32-bit counterpart.
  const int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
  if (refuse_ || h.size != 40 || h.planes != 1 || h.width <= 0 || rows == 0 || h.colorsUsed > 256)
    return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->info = info;
  // Rows include their padding: 3 pixels of 24 bits are 72 bits, stored in 12 bytes.
  bitmap->bits.assign(size_t(bitmapStride(uint32_t(h.width), h.bitCount) * uint64_t(rows)), 0);
  bitmap->section = section;
  Bitmap* made = bitmap.get();
  bitmaps_[made] = std::move(bitmap);
  return made;
}

BitmapHandle FakeDibFactory::createSection(void*, const BitmapInfo& info, uint8_t*& bits) {
  Bitmap* b = make(info, true);
  // Points into the stored buffer, so what the caller writes is what readPixels sees; it is valid
  // until destroy.
  bits = b ? b->bits.data() : nullptr;
  return b;
}

BitmapHandle FakeDibFactory::createFromBits(void*, const BitmapInfo& info, const uint8_t* bits) {
  Bitmap* b = make(info, false);
  // The source must hold the full padded size, stride times rows.
  if (b) std::memcpy(b->bits.data(), bits, b->bits.size());
  return b;
}

void FakeDibFactory::destroy(BitmapHandle bitmap) { bitmaps_.erase(bitmap); }

bool FakeDibFactory::readPixels(void*, BitmapHandle bitmap, int32_t width, int32_t height,
                                uint32_t* pixels) {
  const Bitmap* b = find(bitmap);
  // The size asked for must match the bitmap exactly; nothing is scaled or cropped.
  if (!b || b->info.header.width != width) return false;
  const BitmapInfoHeader& h = b->info.header;
  const int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
  if (rows != height) return false;
  const uint64_t stride = bitmapStride(uint32_t(h.width), h.bitCount);
  for (int32_t y = 0; y < height; ++y) {
    // Output row y counts from the bottom; a negative height stores the top row first.
    const int64_t stored = h.height < 0 ? height - 1 - y : y;
    const uint8_t* row = b->bits.data() + stored * stride;
    for (int32_t x = 0; x < width; ++x) {
      uint32_t& out = pixels[size_t(y) * width + x];
      if (h.bitCount == 32 || h.bitCount == 24) {
        const uint8_t* p = row + size_t(x) * (h.bitCount / 8);
        out = p[0] | p[1] << 8 | p[2] << 16 | (h.bitCount == 32 ? uint32_t(p[3]) << 24 : 0);
        continue;
      }
      const uint32_t bitsAt = uint32_t(x) * h.bitCount;
      // Palette indexes are packed from the high bits down. With 4 bits per pixel, x = 3 starts at
      // bit 12: byte 1, shift 8 - 4 - 4 = 0, the low half.
      const uint32_t index = (row[bitsAt / 8] >> (8 - h.bitCount - bitsAt % 8)) & ((1u << h.bitCount) - 1);
      const PaletteEntry& e = b->info.palette[index];
      out = e.blue | e.green << 8 | e.red << 16;
    }
  }
  return true;
}

const FakeDibFactory::Bitmap* FakeDibFactory::find(BitmapHandle bitmap) const {
  const auto it = bitmaps_.find(bitmap);
  return it == bitmaps_.end() ? nullptr : it->second.get();
}

}  // namespace ovra::platform
