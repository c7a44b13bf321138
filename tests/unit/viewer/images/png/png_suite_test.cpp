// The whole PngSuite through the decoder, each image compared pixel for pixel with libpng's decode
// of the same file after the same conversion to the bitmap layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "libpng_reference.h"
#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_heap.h"
#include "png_builder.h"
#include "viewer/images/png/png_decoder.h"

namespace ovra::images {
namespace {

// The suite's corrupt files ("x" prefix) and the error of opening them. Two of them are damaged
// only in a chunk CRC, which the decoder does not compare (nor does the reference, libpng with
// CRC errors ignored): their chunks are those of an intact file, and they decode (0 below).
const struct {
  const char* name;
  uint32_t error;
} kCorrupt[] = {
    {"xc1n0g08.png", kPngUnsupported},  // color type 1
    {"xc9n2c08.png", kPngUnsupported},  // color type 9
    {"xcrn0g04.png", kPngBadData},      // signature with CR added
    {"xcsn0g01.png", 0},                // IDAT CRC wrong, chunks those of basn0g01
    {"xd0n2c08.png", kPngUnsupported},  // bit depth 0
    {"xd3n2c08.png", kPngUnsupported},  // bit depth 3
    {"xd9n2c08.png", kPngUnsupported},  // bit depth 99
    {"xdtn0g01.png", kPngUnsupported},  // no IDAT
    {"xhdn0g08.png", 0},                // IHDR CRC wrong, chunks those of basn0g08
    {"xlfn0g04.png", kPngBadData},      // signature with LF added
    {"xs1n0g01.png", kPngBadData},      // signature byte 1
    {"xs2n0g01.png", kPngBadData},      // signature byte 2
    {"xs4n0g01.png", kPngBadData},      // signature byte 4
    {"xs7n0g01.png", kPngBadData},      // signature byte 7
};

uint32_t expectedError(const std::string& name) {
  for (const auto& c : kCorrupt)
    if (name == c.name) return c.error;
  return 0;
}

std::vector<std::string> suiteFiles() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(OVRA_FIXTURES_DIR) + "/pngsuite"))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PngSuite, EveryImageMatchesLibpngOrFailsWithItsCode) {
  const std::vector<std::string> names = suiteFiles();
  ASSERT_EQ(names.size(), 175u);
  size_t decoded = 0, refused = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string content = test::fixture("pngsuite/" + name);
    platform::FakeFileSystem files;
    files.writeFile(name, content);
    platform::FakeHeap heap;
    platform::FakeDibFactory dibs;
    PngState state;
    pngInit(state, heap);
    const uint32_t expected = expectedError(name);
    const bool opened = pngOpen(state, files, name);
    if (expected) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(state.error, expected);
      EXPECT_EQ(state.stage, uint32_t(kPngFresh));
      EXPECT_EQ(heap.liveBlocks(), 0u);
      ++refused;
      continue;
    }
    ASSERT_TRUE(opened) << state.error;
    ASSERT_TRUE(pngDecode(state)) << state.error;
    const platform::BitmapHandle bitmap = pngMakeBitmap(state, dibs, nullptr, kPngOwnFormat, false);
    ASSERT_NE(bitmap, nullptr) << state.error;
    const test::ReferenceBitmap reference = test::decodeWithLibpng(content);
    ASSERT_TRUE(reference.ok);
    EXPECT_TRUE(test::matchesReference(*dibs.find(bitmap), reference));
    pngFree(state);
    EXPECT_EQ(heap.liveBlocks(), 0u);
    ++decoded;
  }
  EXPECT_EQ(decoded, 163u);
  EXPECT_EQ(refused, 12u);
}

// The two files damaged only in a chunk CRC give the very bitmap of the intact file.
TEST(PngSuite, CrcDamagedFilesDecodeAsTheIntactOnes) {
  const auto bitmapOf = [](const std::string& name) {
    platform::FakeHeap heap;
    platform::FakeDibFactory dibs;
    PngState state;
    pngInit(state, heap);
    const std::string content = test::fixture("pngsuite/" + name);
    std::vector<uint8_t> bits;
    if (pngOpenBytes(state, reinterpret_cast<const uint8_t*>(content.data()), content.size()) &&
        pngDecode(state))
      if (const auto* bitmap = dibs.find(pngMakeBitmap(state, dibs, nullptr, kPngOwnFormat, false)))
        bits = bitmap->bits;
    pngFree(state);
    return bits;
  };
  for (const auto& pair :
       {std::make_pair("xcsn0g01.png", "basn0g01.png"), std::make_pair("xhdn0g08.png", "basn0g08.png")}) {
    SCOPED_TRACE(pair.first);
    const std::vector<uint8_t> damaged = bitmapOf(pair.first);
    EXPECT_FALSE(damaged.empty());
    EXPECT_EQ(damaged, bitmapOf(pair.second));
  }
}

// The suite's images with a tRNS chunk, against values worked out by hand from their samples and
// chunks: how many pixels are transparent, and some pixels as 0xAARRGGBB.
TEST(PngSuite, TransparencyChunksGiveTheirKnownPixels) {
  struct Pixel {
    uint32_t x, y, argb;
  };
  constexpr Pixel kBackground{0, 0, 0x00FFFFFF};  // the white key around the picture
  constexpr Pixel kBlue{21, 14, 0xFF0000FF};
  const struct {
    const char* name;
    uint32_t transparent;
    std::vector<Pixel> pixels;
  } cases[] = {
      {"tbbn0g04.png", 464, {kBackground, {10, 4, 0xFF888888}, {14, 2, 0xFFDDDDDD}}},  // gray 4 bits
      {"tbbn2c16.png", 453, {kBackground, kBlue, {2, 6, 0xFFF7F7F7}}},                  // truecolor 16 bits
      {"tbbn3p08.png", 454, {kBackground, kBlue, {2, 8, 0xFFDDDDE0}}},                  // palette
      {"tbgn2c16.png", 453, {kBackground, kBlue}},
      {"tbgn3p08.png", 454, {kBackground, kBlue}},
      {"tbrn2c08.png", 453, {kBackground, kBlue, {2, 9, 0xFFEAEAEA}}},  // key written with high bytes 0
      {"tbwn0g16.png", 453, {kBackground, {2, 7, 0xFFCCCCCC}}},        // gray 16 bits
      {"tbwn3p08.png", 454, {kBackground, kBlue}},
      {"tbyn3p08.png", 454, {kBackground, kBlue}},
      {"tp1n3p08.png", 454, {kBackground, kBlue}},
      // 2-bit palette, alphas 0, 0x55, 0xAA and the opaque entry past the chunk
      {"tm3n3p02.png", 256, {{0, 0, 0x000000FF}, {16, 0, 0x550000FF}, {0, 16, 0xAA0000FF}, {16, 16, 0xFF0000FF}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::FakeHeap heap;
    platform::FakeDibFactory dibs;
    PngState state;
    pngInit(state, heap);
    const std::string content = test::fixture(std::string("pngsuite/") + c.name);
    ASSERT_TRUE(pngOpenBytes(state, reinterpret_cast<const uint8_t*>(content.data()), content.size()) &&
                pngDecode(state));
    const auto* bitmap = dibs.find(pngMakeBitmap(state, dibs, nullptr, kPngOwnFormat, false));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->info.header.bitCount, 32);
    const auto pixel = [&](uint32_t x, uint32_t y) {
      const uint8_t* p = bitmap->bits.data() + (size_t(y) * state.width + x) * 4;
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    uint32_t transparent = 0;
    for (uint32_t y = 0; y < state.height; ++y)
      for (uint32_t x = 0; x < state.width; ++x) transparent += (pixel(x, y) >> 24) == 0;
    EXPECT_EQ(transparent, c.transparent);
    for (const Pixel& p : c.pixels) EXPECT_EQ(pixel(p.x, p.y), p.argb) << p.x << ", " << p.y;
    pngFree(state);
  }
}

}  // namespace
}  // namespace ovra::images
