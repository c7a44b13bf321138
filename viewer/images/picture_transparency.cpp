/*
 * Rewrites the decoded pixels in place so that alpha 0 marks exactly the pixels to leave out, each
 * already holding the background color.
 */
#include "viewer/images/picture_transparency.h"

#include <algorithm>

namespace ovra::images {
namespace {

constexpr uint32_t kAlpha = 0xFF000000;
constexpr uint32_t kColor = 0x00FFFFFF;

void makeOpaque(uint32_t* pixels, size_t count) {
  for (size_t i = 0; i < count; ++i) pixels[i] |= kAlpha;
}

}  // namespace

void finishTransparency(uint32_t* pixels, size_t count, const PictureFormat& format,
                        uint32_t background, bool dcBrushKey) {
  // Clearing the top byte here is what gives every pixel set to `background` an alpha of 0.
  background &= kColor;
  if (!keyedTransparency(format)) return makeOpaque(pixels, count);
  if (format.decoder == PictureDecoder::System) {
    for (size_t i = 0; i < count; ++i) {
      const uint32_t color = pixels[i] & kColor;
      const bool key = dcBrushKey ? color == kDcBrushKeyGray
                                  : color == kStockKeyGray || color == kStockKeyGrayDark;
      pixels[i] = key ? background : color | kAlpha;
    }
    return;
  }
  // One pixel with nonzero alpha is enough to trust the channel; partial values such as 0x80 are
  // then kept.
  if (std::none_of(pixels, pixels + count, [](uint32_t p) { return p & kAlpha; }))
    return makeOpaque(pixels, count);
  for (size_t i = 0; i < count; ++i)
    if (!(pixels[i] & kAlpha)) pixels[i] = background;
}

}  // namespace ovra::images
