#pragma once

#include "platform/dib_factory.h"

namespace ovra::platform {

// GDI bitmaps on the device context of the given window.
class Win32DibFactory final : public DibFactory {
 public:
  BitmapHandle createSection(void* window, const BitmapInfo& info, uint8_t*& bits) override;
  BitmapHandle createFromBits(void* window, const BitmapInfo& info, const uint8_t* bits) override;
  void destroy(BitmapHandle bitmap) override;
  bool readPixels(void* window, BitmapHandle bitmap, int32_t width, int32_t height,
                  uint32_t* pixels) override;
};

}  // namespace ovra::platform
