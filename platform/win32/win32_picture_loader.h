/*
 * Declares the Windows picture loader: a loaded picture is measured, rendered onto a separately
 * created canvas, and the canvas is then read back as 32-bit pixels.
 */
#pragma once

#include "platform/picture_loader.h"

namespace ovra::platform {

// OLE pictures drawn with GDI. Link with ole32, oleaut32 and uuid.
class Win32PictureLoader final : public SystemPictureLoader {
 public:
  bool initialize() override;
  void uninitialize() override;
  PictureHandle load(const std::u16string& path) override;
  // Fills hmWidth and hmHeight, which render takes as arguments separate from the canvas's width
  // and height.
  bool size(PictureHandle picture, int32_t& hmWidth, int32_t& hmHeight) override;
  void release(PictureHandle picture) override;
  bool screenResolution(int32_t& perInchX, int32_t& perInchY) override;
  CanvasHandle createCanvas(int32_t width, int32_t height) override;
  bool fill(CanvasHandle canvas, int32_t width, int32_t height, bool dcBrush, uint32_t colorRef) override;
  bool render(PictureHandle picture, CanvasHandle canvas, int32_t width, int32_t height,
              int32_t hmWidth, int32_t hmHeight) override;
  bool read(CanvasHandle canvas, int32_t width, int32_t height, uint32_t* pixels) override;
  void releaseCanvas(CanvasHandle canvas) override;
};

}  // namespace ovra::platform
