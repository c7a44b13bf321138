#include "platform/fake/fake_dib_factory.h"

#include <cstring>

namespace ovra::platform {

FakeDibFactory::Bitmap* FakeDibFactory::make(const BitmapInfo& info, bool section) {
  const BitmapInfoHeader& h = info.header;
  const int64_t rows = h.height < 0 ? -int64_t(h.height) : int64_t(h.height);
  if (refuse_ || h.size != 40 || h.planes != 1 || h.width <= 0 || rows == 0 || h.colorsUsed > 256)
    return nullptr;
  auto bitmap = std::make_unique<Bitmap>();
  bitmap->info = info;
  bitmap->bits.assign(size_t(bitmapStride(uint32_t(h.width), h.bitCount) * uint64_t(rows)), 0);
  bitmap->section = section;
  Bitmap* made = bitmap.get();
  bitmaps_[made] = std::move(bitmap);
  return made;
}

BitmapHandle FakeDibFactory::createSection(void*, const BitmapInfo& info, uint8_t*& bits) {
  Bitmap* b = make(info, true);
  bits = b ? b->bits.data() : nullptr;
  return b;
}

BitmapHandle FakeDibFactory::createFromBits(void*, const BitmapInfo& info, const uint8_t* bits) {
  Bitmap* b = make(info, false);
  if (b) std::memcpy(b->bits.data(), bits, b->bits.size());
  return b;
}

void FakeDibFactory::destroy(BitmapHandle bitmap) { bitmaps_.erase(bitmap); }

const FakeDibFactory::Bitmap* FakeDibFactory::find(BitmapHandle bitmap) const {
  const auto it = bitmaps_.find(bitmap);
  return it == bitmaps_.end() ? nullptr : it->second.get();
}

}  // namespace ovra::platform
