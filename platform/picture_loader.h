#pragma once
// The system picture loader (OLE's IPicture) for the picture formats the viewer does not decode
// itself (JPEG, GIF, icons, cursors, metafiles, BMP other than 32-bit): load a file, draw it upright
// on a canvas filled with a key color, read the canvas back as 32-bit pixels. The loader can hang
// or crash on a damaged file; the caller runs it inside the watchdog's bracket.

#include <cstdint>
#include <string>

namespace ovra::platform {

using PictureHandle = void*;  // an IPicture; null for none
using CanvasHandle = void*;   // a memory device context with a bitmap selected; null for none

class SystemPictureLoader {
 public:
  virtual ~SystemPictureLoader() = default;
  // COM for the calling thread (CoInitialize); true only for a first initialization (S_OK), which
  // uninitialize() ends; otherwise nothing is left to end.
  virtual bool initialize() = 0;
  virtual void uninitialize() = 0;
  // The picture in the file (OleLoadPictureFile; where the system does not implement it,
  // OleLoadPicture over a stream of the file's bytes), or null.
  virtual PictureHandle load(const std::u16string& path) = 0;
  // Its size in HIMETRIC units (0.01 mm).
  virtual bool size(PictureHandle picture, int32_t& hmWidth, int32_t& hmHeight) = 0;
  virtual void release(PictureHandle picture) = 0;
  // The screen's logical pixels per inch, across and down.
  virtual bool screenResolution(int32_t& perInchX, int32_t& perInchY) = 0;
  // A canvas of width x height pixels compatible with the screen, or null.
  virtual CanvasHandle createCanvas(int32_t width, int32_t height) = 0;
  // Fills the canvas with `colorRef` (0x00BBGGRR) through the DC brush, or, without it, with the
  // stock gray brush.
  virtual bool fill(CanvasHandle canvas, int32_t width, int32_t height, bool dcBrush,
                    uint32_t colorRef) = 0;
  // Draws the whole picture upright over the whole canvas.
  virtual bool render(PictureHandle picture, CanvasHandle canvas, int32_t width, int32_t height,
                      int32_t hmWidth, int32_t hmHeight) = 0;
  // The canvas as 32-bit bottom-up rows (blue, green, red, unused) into `pixels`, width x height.
  virtual bool read(CanvasHandle canvas, int32_t width, int32_t height, uint32_t* pixels) = 0;
  virtual void releaseCanvas(CanvasHandle canvas) = 0;
};

}  // namespace ovra::platform
