#pragma once
// After a decode: which pixels the view leaves out (they show the work area's background), and the
// alpha every other pixel gets.

#include <cstddef>
#include <cstdint>

#include "viewer/images/picture_format.h"

namespace ovra::images {

// The gray the system loader's canvas is filled with before the picture is drawn on it: through
// the DC brush where the system has one (every NT system), else the stock gray brush, which
// paints 0x808080 (or 0x7F7F7F on some displays).
constexpr uint32_t kDcBrushKeyGray = 0x7F8081;  // RGB 127, 128, 129
constexpr uint32_t kStockKeyGray = 0x808080;
constexpr uint32_t kStockKeyGrayDark = 0x7F7F7F;

// JPEG pixels are all drawn; every other format's pixels of alpha 0 are not.
inline bool keyedTransparency(const PictureFormat& format) { return format.label[0] != 'J'; }

// `background` is the work area's background color (0xRRGGBB). Alpha-carrying decodes (PNG, TGA,
// direct BMP): an image all of alpha 0 becomes opaque, else each pixel of alpha 0 becomes the
// background with alpha 0. System-loaded pictures: the key gray becomes the background with alpha
// 0, everything else opaque; JPEG is opaque throughout.
void finishTransparency(uint32_t* pixels, size_t count, const PictureFormat& format,
                        uint32_t background, bool dcBrushKey);

}  // namespace ovra::images
