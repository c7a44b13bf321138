#pragma once
// Bitmaps kept in memory, so tests (and native tools) can read back exactly what was created.

#include <map>
#include <memory>
#include <vector>

#include "platform/dib_factory.h"

namespace ovra::platform {

class FakeDibFactory final : public DibFactory {
 public:
  struct Bitmap {
    BitmapInfo info;
    std::vector<uint8_t> bits;
    bool section;  // made by createSection (else by createFromBits)
  };

  BitmapHandle createSection(void* window, const BitmapInfo& info, uint8_t*& bits) override;
  BitmapHandle createFromBits(void* window, const BitmapInfo& info, const uint8_t* bits) override;
  void destroy(BitmapHandle bitmap) override;
  bool readPixels(void* window, BitmapHandle bitmap, int32_t width, int32_t height,
                  uint32_t* pixels) override;

  // Null for a handle this factory did not make or has destroyed.
  const Bitmap* find(BitmapHandle bitmap) const;
  size_t liveBitmaps() const { return bitmaps_.size(); }
  // Every later creation fails, as when GDI is out of resources.
  void refuseCreation(bool refuse) { refuse_ = refuse; }

 private:
  Bitmap* make(const BitmapInfo& info, bool section);

  std::map<BitmapHandle, std::unique_ptr<Bitmap>> bitmaps_;
  bool refuse_ = false;
};

}  // namespace ovra::platform
