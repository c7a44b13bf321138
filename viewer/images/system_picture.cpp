/*
 * Has the platform's loader draw an image file onto a canvas of its pixel size, then copies the
 * canvas into a picture block. The steps depend on each other: bracket, COM, load, measure,
 * canvas, fill, render, read back. SystemSession records what each step obtained, so an early
 * return at any point unwinds just that.
 */
#include "viewer/images/system_picture.h"

#include "viewer/images/picture_transparency.h"

namespace ovra::images {
namespace {

constexpr int32_t kHimetricPerInch = 2540;
// RGB 127, 128, 129 as a COLORREF (red in the low byte).
constexpr uint32_t kKeyGrayColorRef =
    (kDcBrushKeyGray >> 16 & 0xFF) | (kDcBrushKeyGray & 0xFF00) | (kDcBrushKeyGray & 0xFF) << 16;

// What the system has given for one load; the destructor gives back whatever is still held, so
// that no way out forgets the bracket, the picture, the canvas or COM.
class SystemSession {
 public:
  SystemSession(platform::SystemPictureLoader& system, RiskyCallBracket& bracket)
      : system_(system), bracket_(bracket) {}
  // The canvas and picture were obtained after COM started, so they go back before it ends. After
  // an early return the handles passed here can still be null.
  ~SystemSession() {
    leaveBracket();
    system_.releaseCanvas(canvas_);
    system_.release(picture_);
    if (com_) system_.uninitialize();
  }
  SystemSession(const SystemSession&) = delete;
  SystemSession& operator=(const SystemSession&) = delete;

  bool enter(const std::string& path) { return inBracket_ = bracket_.enter(path); }
  void leaveBracket() {
    if (inBracket_) bracket_.leave();
    // Clearing the flag makes a second call do nothing, so the destructor cannot leave the bracket
    // twice.
    inBracket_ = false;
  }
  bool startCom() { return com_ = system_.initialize(); }

  platform::PictureHandle picture_ = nullptr;
  platform::CanvasHandle canvas_ = nullptr;

 private:
  platform::SystemPictureLoader& system_;
  RiskyCallBracket& bracket_;
  bool inBracket_ = false;
  bool com_ = false;
};

}  // namespace

int64_t himetricToPixels(int32_t himetric, int32_t perInch) {
  const int64_t product = int64_t(himetric) * perInch;
  const int64_t half = kHimetricPerInch / 2;
  // Division truncates toward zero, so negative products are negated first to round symmetrically:
  // 1000 units at 96 per inch give 97270 / 2540 = 38, and -1000 give -38.
  return product >= 0 ? (product + half) / kHimetricPerInch : -((-product + half) / kHimetricPerInch);
}

bool loadWithSystem(platform::SystemPictureLoader& system, RiskyCallBracket& bracket,
                    platform::Heap& heap, const std::u16string& pathWide,
                    const std::string& pathUtf8, bool dcBrushKey, PictureBlock& block) {
  SystemSession session(system, bracket);
  // A refused bracket short-circuits, so COM is not started.
  if (!session.enter(pathUtf8) || !session.startCom()) return false;
  session.picture_ = system.load(pathWide);
  int32_t hmWidth = 0, hmHeight = 0, perInchX = 0, perInchY = 0;
  if (!session.picture_ || !system.size(session.picture_, hmWidth, hmHeight) ||
      !system.screenResolution(perInchX, perInchY))
    return false;
  const int64_t width = himetricToPixels(hmWidth, perInchX);
  const int64_t height = himetricToPixels(hmHeight, perInchY);
  if (width <= 0 || height <= 0 || uint64_t(width) * uint64_t(height) > kSystemLoaderPixels) return false;
  const int32_t w = int32_t(width), h = int32_t(height);
  session.canvas_ = system.createCanvas(w, h);
  if (!session.canvas_ || !system.fill(session.canvas_, w, h, dcBrushKey, kKeyGrayColorRef) ||
      !system.render(session.picture_, session.canvas_, w, h, hmWidth, hmHeight))
    return false;
  // Drawing is finished, so allocating the block and reading the canvas run outside the bracket.
  session.leaveBracket();
  if (!allocatePictureBlock(block, heap, uint32_t(w), uint32_t(h))) return false;
  if (system.read(session.canvas_, w, h, block.pixels())) return true;
  // A failed read must not leave the caller a partly filled block.
  block.release();
  return false;
}

}  // namespace ovra::images
