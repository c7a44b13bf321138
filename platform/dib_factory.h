#pragma once
// Creating Windows device-independent bitmaps from portable code. BitmapInfo has the memory layout
// of BITMAPINFO (a 40-byte BITMAPINFOHEADER and RGBQUAD entries), so the system side can hand it
// to GDI as it stands; the bits are rows padded to multiples of 4 bytes.

#include <cstdint>

namespace ovra::platform {

struct BitmapInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;  // negative: rows stored top-down
  uint16_t planes = 1;
  uint16_t bitCount = 0;
  uint32_t compression = 0;  // BI_RGB
  uint32_t sizeImage = 0;
  int32_t xPelsPerMeter = 0;
  int32_t yPelsPerMeter = 0;
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

struct PaletteEntry {  // RGBQUAD
  uint8_t blue, green, red, reserved;
};

struct BitmapInfo {
  BitmapInfoHeader header;
  PaletteEntry palette[256];  // the first header.colorsUsed entries count
};

// Bytes of one stored row: bits rounded up to a multiple of 32.
inline uint64_t bitmapStride(uint32_t width, uint32_t bitCount) {
  return (uint64_t(width) * bitCount + 31) / 32 * 4;
}

// An HBITMAP on Windows; null for none.
using BitmapHandle = void*;

class DibFactory {
 public:
  virtual ~DibFactory() = default;
  // A DIB section on the device context of `window` (an HWND); `bits` receives its pixel memory,
  // stride x |height| bytes that the caller fills. Null on failure.
  virtual BitmapHandle createSection(void* window, const BitmapInfo& info, uint8_t*& bits) = 0;
  // A device-dependent bitmap initialised from `bits` (CreateDIBitmap). Null on failure.
  virtual BitmapHandle createFromBits(void* window, const BitmapInfo& info, const uint8_t* bits) = 0;
  virtual void destroy(BitmapHandle bitmap) = 0;
  // The bitmap read back as 32-bit bottom-up rows (blue, green, red, and the fourth byte as the
  // bitmap holds it, else 0) into `pixels`, width x height (GetDIBits).
  virtual bool readPixels(void* window, BitmapHandle bitmap, int32_t width, int32_t height,
                          uint32_t* pixels) = 0;
};

// A bitmap a DibFactory made, destroyed by its owner. Move-only.
class OwnedBitmap {
 public:
  OwnedBitmap(DibFactory& dibs, BitmapHandle bitmap) : dibs_(dibs), bitmap_(bitmap) {}
  OwnedBitmap(OwnedBitmap&& other) noexcept : dibs_(other.dibs_), bitmap_(other.bitmap_) { other.bitmap_ = nullptr; }
  OwnedBitmap(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(const OwnedBitmap&) = delete;
  OwnedBitmap& operator=(OwnedBitmap&&) = delete;
  ~OwnedBitmap() {
    if (bitmap_) dibs_.destroy(bitmap_);
  }

  BitmapHandle get() const { return bitmap_; }

 private:
  DibFactory& dibs_;
  BitmapHandle bitmap_;
};

}  // namespace ovra::platform
