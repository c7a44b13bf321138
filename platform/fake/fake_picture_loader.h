#pragma once
// The system picture loader for tests: pictures are registered by path with their pixels; every
// step can be made to fail; what is still held (COM, pictures, canvases) can be counted, so a test
// sees that each way out gives everything back.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/picture_loader.h"

namespace ovra::platform {

class FakePictureLoader final : public SystemPictureLoader {
 public:
  enum class Step { Initialize, Load, Size, Resolution, Canvas, Fill, Render, Read };

  // A picture of width x height pixels at the fake screen's resolution; `pixels` bottom-up, with
  // alpha 0 where the canvas shows through.
  void addPicture(const std::u16string& path, int32_t width, int32_t height, std::vector<uint32_t> pixels);
  // The size the picture reports, in HIMETRIC, when it is not what its pixels make.
  void setHimetric(const std::u16string& path, int32_t hmWidth, int32_t hmHeight);
  void failAt(Step step) { failing_ = step; failingSet_ = true; }
  // Runs inside load(), as the loader works (a test looks at the heartbeat from here).
  void onLoad(std::function<void()> during) { onLoad_ = std::move(during); }

  int32_t perInch = 96;
  int comReferences() const { return com_; }
  size_t livePictures() const { return pictures_.size(); }
  size_t liveCanvases() const { return canvases_.size(); }
  int loads() const { return loads_; }
  // The fill color of the last canvas filled (0xRRGGBB).
  uint32_t lastFill() const { return lastFill_; }

  bool initialize() override;
  void uninitialize() override;
  PictureHandle load(const std::u16string& path) override;
  bool size(PictureHandle picture, int32_t& hmWidth, int32_t& hmHeight) override;
  void release(PictureHandle picture) override;
  bool screenResolution(int32_t& perInchX, int32_t& perInchY) override;
  CanvasHandle createCanvas(int32_t width, int32_t height) override;
  bool fill(CanvasHandle canvas, int32_t width, int32_t height, bool dcBrush, uint32_t colorRef) override;
  bool render(PictureHandle picture, CanvasHandle canvas, int32_t width, int32_t height,
              int32_t hmWidth, int32_t hmHeight) override;
  bool read(CanvasHandle canvas, int32_t width, int32_t height, uint32_t* pixels) override;
  void releaseCanvas(CanvasHandle canvas) override;

 private:
  struct Picture {
    int32_t width = 0, height = 0, hmWidth = 0, hmHeight = 0;
    std::vector<uint32_t> pixels;
  };
  struct Canvas {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
  };
  bool fails(Step step) const { return failingSet_ && failing_ == step; }

  std::map<std::u16string, Picture> files_;
  std::map<void*, std::unique_ptr<Picture>> pictures_;
  std::map<void*, std::unique_ptr<Canvas>> canvases_;
  std::function<void()> onLoad_;
  Step failing_ = Step::Initialize;
  bool failingSet_ = false;
  int com_ = 0;
  int loads_ = 0;
  uint32_t lastFill_ = 0;
};

}  // namespace ovra::platform
