/*
 * Plays the part of a picture decoder and drawing surface with pixels held in memory. Tests
 * register pictures by path; load makes a separate copy for each handle, render draws it onto a
 * canvas, and read copies the canvas out. Steps that can fail ask fails() first, so a test can
 * stop the sequence at a chosen point.
 */
#include "platform/fake/fake_picture_loader.h"

#include <algorithm>

namespace ovra::platform {

void FakePictureLoader::addPicture(const std::u16string& path, int32_t width, int32_t height,
                                   std::vector<uint32_t> pixels) {
  Picture& p = files_[path];
  p.width = width;
  p.height = height;
  // HIMETRIC of the size at the fake screen's resolution: 2540 per inch.
  p.hmWidth = width * 2540 / perInch;
  // At 96 per inch, 96 pixels give 2540; the division drops fractions. The product has to fit in
  // 32 bits.
  p.hmHeight = height * 2540 / perInch;
  p.pixels = std::move(pixels);
}

void FakePictureLoader::setHimetric(const std::u16string& path, int32_t hmWidth, int32_t hmHeight) {
  files_[path].hmWidth = hmWidth;
  files_[path].hmHeight = hmHeight;
}

bool FakePictureLoader::initialize() {
  if (fails(Step::Initialize)) return false;
  // Counted only on success, so each successful call needs one uninitialize to bring com_ back.
  ++com_;
  return true;
}

void FakePictureLoader::uninitialize() { --com_; }

PictureHandle FakePictureLoader::load(const std::u16string& path) {
  ++loads_;
  // Runs before the lookup, so the hook can still add or change the picture about to be loaded.
  if (onLoad_) onLoad_();
  const auto it = files_.find(path);
  if (fails(Step::Load) || it == files_.end()) return nullptr;
  // A copy, so later changes to the registered picture do not reach handles already given out.
  auto picture = std::make_unique<Picture>(it->second);
  Picture* handle = picture.get();
  pictures_[handle] = std::move(picture);
  return handle;
}

bool FakePictureLoader::size(PictureHandle picture, int32_t& hmWidth, int32_t& hmHeight) {
  if (fails(Step::Size)) return false;
  const Picture& p = *pictures_.at(picture);
  hmWidth = p.hmWidth;
  hmHeight = p.hmHeight;
  return true;
}

void FakePictureLoader::release(PictureHandle picture) { pictures_.erase(picture); }

bool FakePictureLoader::screenResolution(int32_t& perInchX, int32_t& perInchY) {
  // Both values are written even when the call then reports failure.
  perInchX = perInchY = perInch;
  return !fails(Step::Resolution);
}

CanvasHandle FakePictureLoader::createCanvas(int32_t width, int32_t height) {
  if (fails(Step::Canvas)) return nullptr;
  auto canvas = std::make_unique<Canvas>();
  canvas->width = width;
  canvas->height = height;
  canvas->pixels.assign(size_t(width) * height, 0);
  Canvas* handle = canvas.get();
  canvases_[handle] = std::move(canvas);
  return handle;
}

// Fills the whole canvas, whatever size is passed. Red and blue trade places to match the canvas
// pixels: colour 0x00112233 is stored as 0x332211.
bool FakePictureLoader::fill(CanvasHandle canvas, int32_t, int32_t, bool dcBrush, uint32_t colorRef) {
  if (fails(Step::Fill)) return false;
  // A COLORREF is 0x00BBGGRR; the stock gray brush paints 128, 128, 128.
  lastFill_ = dcBrush ? (colorRef & 0xFF) << 16 | (colorRef & 0xFF00) | (colorRef >> 16 & 0xFF) : 0x808080;
  Canvas& c = *canvases_.at(canvas);
  std::fill(c.pixels.begin(), c.pixels.end(), lastFill_);
  return true;
}

bool FakePictureLoader::render(PictureHandle picture, CanvasHandle canvas, int32_t, int32_t, int32_t,
                               int32_t) {
  if (fails(Step::Render)) return false;
  const Picture& p = *pictures_.at(picture);
  Canvas& c = *canvases_.at(canvas);
  // Draws at the top left without scaling; what lies beyond the smaller of the two sizes is cut
  // off.
  const int32_t width = std::min(p.width, c.width), height = std::min(p.height, c.height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = p.pixels[size_t(y) * p.width + x];
      // No blending: a pixel with a zero top byte leaves the background, any other replaces it,
      // and the top byte is cleared.
      if (pixel >> 24) c.pixels[size_t(y) * c.width + x] = pixel & 0xFFFFFF;
    }
  return true;
}

bool FakePictureLoader::read(CanvasHandle canvas, int32_t, int32_t, uint32_t* pixels) {
  if (fails(Step::Read)) return false;
  const Canvas& c = *canvases_.at(canvas);
  // Copies the canvas at its own size, so the buffer must hold its width times height pixels.
  std::copy(c.pixels.begin(), c.pixels.end(), pixels);
  return true;
}

void FakePictureLoader::releaseCanvas(CanvasHandle canvas) { canvases_.erase(canvas); }

}  // namespace ovra::platform
