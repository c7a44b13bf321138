#pragma once
// Zoom and pan of the picture shown: zooming out halves the picture by averaging 2 x 2 blocks
// (100, 50, 25, 12 %), always from the decoded pixels, never from the file; the picture is centered
// in the work area and a picture larger than the work area can be panned along that dimension.

#include <cstdint>

#include "viewer/images/picture_block.h"

namespace ovra::images {

constexpr int kDeepestZoomLevel = 3;
constexpr uint32_t kZoomPercents[kDeepestZoomLevel + 1] = {100, 50, 25, 12};

struct PictureView {
  int level = 0;  // index into kZoomPercents
  uint32_t width = 0;   // of the pixels shown (decoded at level 0, the scaled copy otherwise)
  uint32_t height = 0;
  // Of the picture's lower-left corner from the work area's: positive centers a small picture,
  // negative shifts a large one.
  int panX = 0;
  int panY = 0;
};

inline uint32_t zoomPercent(const PictureView& view) { return kZoomPercents[view.level]; }

// The zoom a picture of this height opens with in a work area `areaHeight` pixels high: the
// largest that keeps it within 1.25, 2.5 or 5 work-area heights, as far as it can be halved.
int initialZoomLevel(uint32_t width, uint32_t height, uint32_t areaHeight);

// Each output pixel averages (rounding down) blue, green, red and alpha of the 2 x 2 block at
// (2x, 2y); an odd last row or column is dropped. `to` may be `from` (the halving runs in place).
void halvePixels(const uint32_t* from, uint32_t width, uint32_t height, uint32_t* to);

// Shows the picture at `level` (or the deepest level it can be halved to), the scaled copy made
// afresh from the decoded pixels. Does not place it.
void showZoomLevel(const PictureBlock& block, PictureView& view, int level);
// One level out (halving the scaled copy in place) or in; false when there is no such level.
bool zoomOut(const PictureBlock& block, PictureView& view);
bool zoomIn(const PictureBlock& block, PictureView& view);

const uint32_t* shownPixels(const PictureBlock& block, const PictureView& view);

// Centers the pixels shown in a work area of that many pixels (halving toward minus infinity).
void placePicture(PictureView& view, int areaWidth, int areaHeight);
// Moves the picture by dx, dy pixels (positive: right, up), only along a dimension in which it is
// larger than the work area, and never past its far edge nor onto its first column or row.
void panPicture(PictureView& view, int dx, int dy, int areaWidth, int areaHeight);

}  // namespace ovra::images
