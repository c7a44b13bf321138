#include "viewer/images/picture_view.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/fake/fake_heap.h"

namespace ovra::images {
namespace {

// A picture block filled with random pixels; the block gives its memory back at the end of the test.
struct RandomPicture {
  RandomPicture(uint32_t width, uint32_t height) {
    EXPECT_TRUE(allocatePictureBlock(block, heap, width, height));
    std::mt19937 random(width * 7919 + height);
    for (size_t i = 0; i < size_t(width) * height; ++i) block.pixels()[i] = random();
  }
  platform::FakeHeap heap;
  PictureBlock block;
};

// The plain reference: each channel of each output pixel the floor of the mean of the four.
std::vector<uint32_t> halvedPlainly(const std::vector<uint32_t>& in, uint32_t width, uint32_t height) {
  std::vector<uint32_t> out;
  for (uint32_t y = 0; y + 1 < height; y += 2)
    for (uint32_t x = 0; x + 1 < width; x += 2) {
      uint32_t pixel = 0;
      for (int channel = 0; channel < 4; ++channel) {
        uint32_t sum = 0;
        for (uint32_t dy = 0; dy < 2; ++dy)
          for (uint32_t dx = 0; dx < 2; ++dx) sum += in[(y + dy) * width + x + dx] >> (8 * channel) & 0xFF;
        pixel |= sum / 4 << (8 * channel);
      }
      out.push_back(pixel);
    }
  return out;
}

TEST(PictureView, EveryZoomLevelAveragesTheLevelAbove) {
  RandomPicture picture(37, 23);
  std::vector<uint32_t> expected(picture.block.pixels(), picture.block.pixels() + 37 * 23);
  uint32_t width = 37, height = 23;
  PictureView view;
  showZoomLevel(picture.block, view, 0);
  for (int level = 1; level <= 3; ++level) {
    expected = halvedPlainly(expected, width, height);
    width /= 2;
    height /= 2;
    ASSERT_TRUE(zoomOut(picture.block, view));
    EXPECT_EQ(zoomPercent(view), kZoomPercents[level]);
    ASSERT_EQ(view.width, width);
    ASSERT_EQ(view.height, height);
    EXPECT_EQ(std::vector<uint32_t>(shownPixels(picture.block, view), shownPixels(picture.block, view) + width * height),
              expected) << "level " << level;
    EXPECT_EQ(picture.block.scaledHeader()->width, int32_t(width));
  }
  EXPECT_FALSE(zoomOut(picture.block, view));  // 12 % is the last level
  // Zooming in recomputes from the decoded pixels: back at 25 % the pixels are those of 25 %.
  const std::vector<uint32_t> decoded(picture.block.pixels(), picture.block.pixels() + 37 * 23);
  const auto at25 = halvedPlainly(halvedPlainly(decoded, 37, 23), 18, 11);
  ASSERT_TRUE(zoomIn(picture.block, view));
  EXPECT_EQ(zoomPercent(view), 25u);
  EXPECT_EQ(std::vector<uint32_t>(shownPixels(picture.block, view), shownPixels(picture.block, view) + 9 * 5), at25);
  ASSERT_TRUE(zoomIn(picture.block, view));
  ASSERT_TRUE(zoomIn(picture.block, view));
  EXPECT_EQ(shownPixels(picture.block, view), picture.block.pixels());
  EXPECT_FALSE(zoomIn(picture.block, view));
}

TEST(PictureView, ThreeByThreeHalvesOnceOnly) {
  RandomPicture picture(3, 3);
  PictureView view;
  showZoomLevel(picture.block, view, 3);
  EXPECT_EQ(view.level, 1);
  EXPECT_EQ(view.width, 1u);
  EXPECT_FALSE(zoomOut(picture.block, view));
}

TEST(PictureView, InitialZoomFollowsTheHeight) {
  const struct {
    uint32_t width, height, area;
    uint32_t percent;
  } cases[] = {
      {1000, 3000, 600, 25}, {10, 750, 600, 100}, {10, 751, 600, 50}, {10, 1500, 600, 50},
      {10, 3001, 600, 12},   {5000, 100, 600, 100}, {1, 3001, 600, 100},  // a column cannot be halved
      {3, 4000, 600, 50},   // halved once it is 1 pixel wide
  };
  for (const auto& c : cases) {
    RandomPicture picture(c.width, c.height);
    PictureView view;
    showZoomLevel(picture.block, view, initialZoomLevel(c.width, c.height, c.area));
    EXPECT_EQ(zoomPercent(view), c.percent) << c.width << " x " << c.height << " in " << c.area;
  }
}

TEST(PictureView, PlacedInTheMiddleAndPannedWithinItsEdges) {
  PictureView view;
  view.width = 801;
  view.height = 100;
  placePicture(view, 600, 301);
  EXPECT_EQ(view.panX, -101);  // (600 - 801) / 2 rounded toward minus infinity
  EXPECT_EQ(view.panY, 100);
  const struct {
    int dx, dy;
    int panX, panY;
  } steps[] = {
      {64, 64, -37, 100},     // a picture lower than the area does not move up or down
      {64, 0, -1, 100},       // never onto its first column
      {-64, 0, -65, 100},
      {-1000, 0, -201, 100},  // its last column at the area's right edge
  };
  for (const auto& s : steps) {
    panPicture(view, s.dx, s.dy, 600, 301);
    EXPECT_EQ(view.panX, s.panX);
    EXPECT_EQ(view.panY, s.panY);
  }
}

}  // namespace
}  // namespace ovra::images
