#include "viewer/images/tga_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "rgba_png_reference.h"

namespace ovra::images {
namespace {

const std::string kFixtures = std::string(OVRA_FIXTURES_DIR) + "/tga/";

std::vector<uint8_t> readFixture(const std::string& name) {
  std::ifstream in(kFixtures + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decode of a whole file into its own pixels; empty when refused or broken.
std::vector<uint32_t> decode(const std::vector<uint8_t>& file, TgaHeader* seen = nullptr) {
  TgaHeader header;
  if (!readTgaHeader(file.data(), file.size(), header)) return {};
  std::vector<uint32_t> pixels(size_t(header.width) * header.height);
  if (!decodeTga(file.data(), file.size(), header, pixels.data(), false)) return {};
  if (seen) *seen = header;
  return pixels;
}

// An 18-byte header and what follows it.
std::vector<uint8_t> tga(uint8_t type, uint8_t depth, uint16_t width, uint16_t height,
                         std::vector<uint8_t> rest, uint8_t descriptor = 0) {
  std::vector<uint8_t> f(18, 0);
  f[2] = type;
  f[12] = uint8_t(width);
  f[13] = uint8_t(width >> 8);
  f[14] = uint8_t(height);
  f[15] = uint8_t(height >> 8);
  f[16] = depth;
  f[17] = descriptor;
  f.resize(18 + rest.size());
  std::copy(rest.begin(), rest.end(), f.begin() + 18);
  return f;
}

// Every type and origin Pillow and ImageMagick write decodes to the picture they were given.
TEST(TgaDecoder, DecodesWhatPillowAndImageMagickWrite) {
  const struct {
    const char* tga;
    const char* png;
  } cases[] = {
      {"pillow_rgb.tga", "rgb.png"},           {"pillow_rgb_top.tga", "rgb.png"},
      {"pillow_rgb_rle.tga", "rgb.png"},       {"pillow_rgb_rle_top.tga", "rgb.png"},
      {"pillow_rgba.tga", "rgba.png"},         {"pillow_rgba_top.tga", "rgba.png"},
      {"pillow_rgba_rle.tga", "rgba.png"},     {"pillow_rgba_rle_top.tga", "rgba.png"},
      {"pillow_pal.tga", "rgb.png"},           {"pillow_pal_top.tga", "rgb.png"},
      {"pillow_pal_rle.tga", "rgb.png"},       {"pillow_pal_rle_top.tga", "rgb.png"},
      {"pillow_gray.tga", "gray.png"},         {"pillow_gray_top.tga", "gray.png"},
      {"magick_rgb.tga", "rgb.png"},           {"magick_rgb_rle_top.tga", "rgb.png"},
      {"magick_rgba.tga", "rgba.png"},         {"magick_rgba_rle_top.tga", "rgba.png"},
      {"magick_pal_top.tga", "rgb.png"},       {"magick_pal_rle.tga", "rgb.png"},
      {"magick_gray.tga", "gray.png"},
  };
  for (const auto& c : cases) {
    test::RgbaPicture expected;
    ASSERT_TRUE(test::readPngBottomUp(kFixtures + c.png, expected)) << c.png;
    EXPECT_EQ(decode(readFixture(c.tga)), expected.pixels) << c.tga;
  }
}

TEST(TgaDecoder, RefusesWhatItDoesNotTake) {
  std::vector<uint8_t> withId = readFixture("pillow_rgb.tga");
  withId[0] = 1;
  const struct {
    const char* why;
    std::vector<uint8_t> file;
  } cases[] = {
      {"an image ID", withId},
      {"a right-to-left origin", tga(2, 24, 1, 1, {1, 2, 3}, 0x10)},
      {"a 2-bit alpha field", tga(2, 32, 1, 1, {1, 2, 3, 4}, 0x02)},
      {"gray run-length (type 11)", readFixture("pillow_gray_rle.tga")},
      {"a depth type 2 has not", tga(2, 8, 1, 2, {1, 2})},
      {"16-bit gray", tga(3, 16, 1, 2, {1, 2, 3, 4})},
      {"a color map missing", tga(1, 8, 1, 2, {0, 0})},
      {"no pixels", tga(2, 24, 0, 5, {1, 2, 3})},
      {"more than 6,500,000 pixels", tga(2, 24, 65535, 100, {1, 2, 3})},
      {"fewer than 20 bytes", tga(3, 8, 1, 1, {1})},
  };
  for (const auto& c : cases) EXPECT_TRUE(decode(c.file).empty()) << c.why;
}

TEST(TgaDecoder, SixteenAndFifteenBitPixels) {
  // 0x801F: bit 15 set, blue 31; 0x03E0: bit 15 clear, green 31.
  const std::vector<uint8_t> two = {0x1F, 0x80, 0xE0, 0x03};
  const uint32_t blue = 0xF8, green = 0xF800;
  const struct {
    const char* what;
    std::vector<uint8_t> file;
    std::vector<uint32_t> pixels;
  } cases[] = {
      {"15 bits: alpha from bit 15", tga(2, 15, 2, 1, two), {0xFF000000 | blue, green}},
      {"16 bits: opaque", tga(2, 16, 2, 1, two), {0xFF000000 | blue, 0xFF000000 | green}},
      {"16 bits run-length: alpha from bit 15", tga(10, 16, 2, 1, {0x01, 0x1F, 0x80, 0xE0, 0x03}),
       {0xFF000000 | blue, green}},
      {"red field", tga(2, 16, 1, 1, {0x00, 0x7C}), {0xFFF80000}},
  };
  for (const auto& c : cases) EXPECT_EQ(decode(c.file), c.pixels) << c.what;
}

TEST(TgaDecoder, RunLengthPacketsCrossRows) {
  // 3 x 2, gray: a run of 4 pixels reaches into the second row, a raw packet of 2 ends it.
  const auto file = tga(3 | 8, 8, 3, 2, {0x83, 0x10, 0x01, 0x20, 0x30});
  const std::vector<uint32_t> expected = {0xFF101010, 0xFF101010, 0xFF101010,
                                          0xFF101010, 0xFF202020, 0xFF303030};
  // Type 11 is not taken; the same stream as color-mapped type 9 shows the crossing.
  EXPECT_TRUE(decode(file).empty());
  std::vector<uint8_t> mapped = tga(9, 8, 3, 2, {});
  mapped[1] = 1;     // color map present
  mapped[5] = 0x31;  // 49 entries of 24 bits
  mapped[7] = 24;
  for (int i = 0; i < 49; ++i) mapped.insert(mapped.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
  mapped.insert(mapped.end(), {0x83, 0x10, 0x01, 0x20, 0x30});
  EXPECT_EQ(decode(mapped), expected);
}

TEST(TgaDecoder, BrokenDataFails) {
  std::vector<uint8_t> indexBeyond = readFixture("magick_pal_top.tga");  // a map of fewer than 256
  TgaHeader h;
  ASSERT_TRUE(readTgaHeader(indexBeyond.data(), indexBeyond.size(), h));
  const uint8_t mapLength = indexBeyond[5];
  indexBeyond[h.dataOffset + 3] = mapLength;  // one past the last entry
  const struct {
    const char* why;
    std::vector<uint8_t> file;
  } cases[] = {
      {"a packet past the last pixel", tga(10, 24, 2, 1, {0x82, 1, 2, 3})},
      {"a raw packet past the last pixel", tga(10, 24, 1, 1, {0x01, 1, 2, 3, 4, 5, 6})},
      {"data ending early", tga(2, 24, 2, 1, {1, 2, 3, 4, 5})},
      {"run-length data ending early", tga(10, 24, 3, 1, {0x81, 1, 2, 3})},
      {"a color index beyond the map", indexBeyond},
  };
  for (const auto& c : cases) EXPECT_TRUE(decode(c.file).empty()) << c.why;
}

// The decode from a file lying `start` bytes after the pixels' first byte in the same memory, as
// for a file larger than the file window, read into the picture block's tail.
bool decodeInPlace(const std::vector<uint8_t>& file, size_t start, std::vector<uint32_t>& pixels) {
  TgaHeader h;
  if (!readTgaHeader(file.data(), file.size(), h)) return false;
  const size_t pixelCount = size_t(h.width) * h.height;
  std::vector<uint32_t> block((std::max(pixelCount * 4, start + file.size()) + 3) / 4);
  uint8_t* at = reinterpret_cast<uint8_t*>(block.data()) + start;
  std::copy(file.begin(), file.end(), at);
  if (!decodeTga(at, file.size(), h, block.data(), true)) return false;
  pixels.assign(block.begin(), block.begin() + pixelCount);
  return true;
}

TEST(TgaDecoder, InPlaceDecodeNeverOvertakesItsInput) {
  std::vector<uint32_t> pixels;
  // Raw 24-bit pixels: each pixel written takes 4 bytes, each read 3, so the output catches up
  // with input that starts too close; starting far enough in, the same file decodes.
  const auto rgb = readFixture("pillow_rgb.tga");
  EXPECT_FALSE(decodeInPlace(rgb, 0, pixels));
  ASSERT_TRUE(decodeInPlace(rgb, 200, pixels));  // still overlapping the pixels
  EXPECT_EQ(pixels, decode(rgb));
  // A run of 128 pixels first: its output races 512 bytes ahead after 5 bytes of input.
  std::vector<uint8_t> racing = tga(10, 32, 200, 1, {0xFF, 1, 2, 3, 4});
  for (int i = 0; i < 72; ++i) racing.insert(racing.end(), {0x00, 5, 6, 7, uint8_t(i)});
  EXPECT_FALSE(decodeInPlace(racing, 300, pixels));
  ASSERT_TRUE(decodeInPlace(racing, 600, pixels));
  EXPECT_EQ(pixels, decode(racing));
}

}  // namespace
}  // namespace ovra::images
