/*
 * Creates GDI bitmaps from the portable BitmapInfo and reads their pixels back. Each operation
 * that needs a device context takes a WindowDc for the given window and gives up when there is
 * none. Bitmaps returned here belong to the caller until they are passed to destroy.
 */
#include "platform/win32/win32_dib_factory.h"

#include <windows.h>

#include <cstddef>

#include "platform/win32/window_dc.h"

namespace ovra::platform {
namespace {

// asBitmapInfo reinterprets the portable structure in place, so the palette must begin right
// behind the header and its entries must have the size of RGBQUAD.
static_assert(offsetof(BitmapInfo, palette) == sizeof(BITMAPINFOHEADER), "BITMAPINFO layout");
static_assert(sizeof(PaletteEntry) == sizeof(RGBQUAD), "RGBQUAD layout");

const BITMAPINFO* asBitmapInfo(const BitmapInfo& info) {
  return reinterpret_cast<const BITMAPINFO*>(&info);
}

}  // namespace

BitmapHandle Win32DibFactory::createSection(void* window, const BitmapInfo& info, uint8_t*& bits) {
  const WindowDc dc(static_cast<HWND>(window));
  if (!dc.get()) return nullptr;
  void* memory = nullptr;
  // With no file mapping given, the system allocates the pixel memory itself. It belongs to the
  // bitmap, so `bits` is valid only until destroy.
  HBITMAP bitmap = CreateDIBSection(dc.get(), asBitmapInfo(info), DIB_RGB_COLORS, &memory, nullptr, 0);
  bits = static_cast<uint8_t*>(memory);
  return bitmap;
}

BitmapHandle Win32DibFactory::createFromBits(void* window, const BitmapInfo& info,
                                             const uint8_t* bits) {
  const WindowDc dc(static_cast<HWND>(window));
  if (!dc.get()) return nullptr;
  // CBM_INIT copies the pixels into a bitmap compatible with the DC; unlike a section, it offers
  // no pointer to its memory.
  return CreateDIBitmap(dc.get(), &asBitmapInfo(info)->bmiHeader, CBM_INIT, bits, asBitmapInfo(info),
                        DIB_RGB_COLORS);
}

void Win32DibFactory::destroy(BitmapHandle bitmap) {
  if (bitmap) DeleteObject(static_cast<HBITMAP>(bitmap));
}

bool Win32DibFactory::readPixels(void* window, BitmapHandle bitmap, int32_t width, int32_t height,
                                 uint32_t* pixels) {
  const WindowDc dc(static_cast<HWND>(window));
  if (!dc.get()) return false;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;  // bottom-up
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  // At 32 bits a row needs no padding, so `pixels` must hold width * height values. GetDIBits
  // returns the number of rows copied; fewer than `height` counts as failure.
  return GetDIBits(dc.get(), static_cast<HBITMAP>(bitmap), 0, UINT(height), pixels, &info, DIB_RGB_COLORS) ==
         height;
}

}  // namespace ovra::platform
