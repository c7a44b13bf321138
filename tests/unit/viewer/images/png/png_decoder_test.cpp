#include "viewer/images/png/png_decoder.h"
#include "viewer/images/png/png_kernels.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "libpng_reference.h"
#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_heap.h"
#include "png_builder.h"

namespace ovra::images {
namespace {

using namespace std::string_literals;

using test::chunk;
using test::ihdrData;
using test::pngFile;
using test::simplePng;
using test::zlibCompress;

// A 2 x 2 truecolor image, rows unfiltered, and the bitmap rows it becomes (blue-green-red, padded).
const std::string kRgbRows("\0\x01\x02\x03\x04\x05\x06\0\x07\x08\x09\x0a\x0b\x0c", 14);
const std::vector<uint8_t> kRgbBits = {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};

std::string rgbPng(const std::vector<std::string>& extra = {}) { return simplePng(2, 2, 8, 2, kRgbRows, extra); }

std::string withIdat(const std::string& data) {
  return pngFile(ihdrData(2, 2, 8, 2), {chunk("IDAT", data)});
}

// The zlib stream of kRgbRows with other header bytes; the check bits are made right unless asked.
std::string zlibHeader(uint8_t cmf, uint8_t flg, bool rightCheck = true) {
  if (rightCheck) flg = uint8_t((flg & 0xE0) | (31 - (cmf * 256 + (flg & 0xE0)) % 31) % 31);
  std::string z = zlibCompress(kRgbRows);
  z[0] = char(cmf);
  z[1] = char(flg);
  return z;
}

struct Decoder {
  platform::FakeHeap heap;
  platform::FakeDibFactory dibs;
  PngState state;
  Decoder() { pngInit(state, heap); }
  bool open(const std::string& file) {
    return pngOpenBytes(state, reinterpret_cast<const uint8_t*>(file.data()), file.size());
  }
  // Open, decode and make a bitmap; the bitmap (or null) and the first error.
  const platform::FakeDibFactory::Bitmap* run(const std::string& file, bool separateBits = false,
                                              const PngKernels* kernels = nullptr) {
    if (!open(file) || !(kernels ? pngDecodeWith(state, *kernels) : pngDecode(state))) return nullptr;
    return dibs.find(pngMakeBitmap(state, dibs, nullptr, kPngOwnFormat, separateBits));
  }
};

TEST(PngDecoder, ParsesAndDecodesOrRefuses) {
  const std::string rgbIhdr = ihdrData(2, 2, 8, 2);
  const std::string idat = chunk("IDAT", zlibCompress(kRgbRows));
  std::string adler = zlibCompress(kRgbRows);
  adler.back() ^= 0x55;
  std::string badCrc = rgbPng();
  badCrc[badCrc.size() - 14] ^= 0x10;  // inside the CRC of IDAT, before the 12 bytes of IEND
  const std::string z = zlibCompress(kRgbRows);
  std::string longIhdr = rgbIhdr;
  longIhdr.resize(12);
  std::string ihdrCut = rgbPng();
  ihdrCut.resize(24);
  const auto methods = [&](int at, char v) { std::string h = rgbIhdr; h[at] = v; return h; };
  const struct {
    const char* what;
    std::string file;
    uint32_t error;
  } cases[] = {
      {"plain image", rgbPng(), 0},
      {"shorter than 16 bytes", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHD", 15), kPngBadData},
      {"IHDR cut short by the end of the file", ihdrCut, kPngBadData},
      {"IHDR of 12 bytes", "\x89PNG\r\n\x1a\n" + chunk("IHDR", longIhdr) + idat, kPngBadData},
      {"first chunk is not IHDR", "\x89PNG\r\n\x1a\n" + chunk("tEXt", "a") + chunk("IHDR", rgbIhdr) + idat,
       kPngBadData},
      {"width 0", pngFile(ihdrData(0, 2, 8, 2), {idat}), kPngBadData},
      {"height 0", pngFile(ihdrData(2, 0, 8, 2), {idat}), kPngBadData},
      {"width above 2^31 - 1", pngFile(ihdrData(0x80000000u, 2, 8, 2), {idat}), kPngBadData},
      {"unknown critical chunk", rgbPng({chunk("ZZZZ", "x")}), kPngUnsupported},
      {"unknown ancillary chunk", rgbPng({chunk("zzzZ", "x")}), 0},
      {"compression method 1", pngFile(methods(10, 1), {idat}), kPngUnsupported},
      {"filter method 1", pngFile(methods(11, 1), {idat}), kPngUnsupported},
      {"interlace method 2", pngFile(methods(12, 2), {idat}), kPngUnsupported},
      {"palette image without PLTE", simplePng(2, 2, 8, 3, std::string(6, '\0')), kPngBadData},
      {"no IDAT", pngFile(rgbIhdr, {}), kPngUnsupported},
      {"IDAT only after IEND", pngFile(rgbIhdr, {}) + idat, kPngUnsupported},
      {"a chunk that does not fit ends the walk",
       "\x89PNG\r\n\x1a\n" + chunk("IHDR", rgbIhdr) + idat + std::string("\0\0\x10\0ZZZZ", 8), 0},
      {"IDAT split in three", pngFile(rgbIhdr, {chunk("IDAT", z.substr(0, 3)), chunk("tEXt", "between"),
                                               chunk("IDAT", z.substr(3, 5)), chunk("IDAT", z.substr(8))}),
       0},
      {"damaged chunk CRC", badCrc, 0},
      {"damaged Adler-32", withIdat(adler), 0},
      {"image data continues past the image", withIdat(zlibCompress(kRgbRows + "more")), 0},
      {"image data ends early", withIdat(zlibCompress(kRgbRows.substr(0, 13))), kPngBadData},
      {"image data cut off", withIdat(z.substr(0, z.size() - 6)), kPngBadData},
      {"zlib window field 7 (the largest)", withIdat(zlibHeader(0x78, 0x80)), 0},
      {"zlib method 7", withIdat(zlibHeader(0x77, 0x80)), kPngBadData},
      {"zlib window field 8", withIdat(zlibHeader(0x88, 0x80)), kPngBadData},
      {"zlib preset dictionary", withIdat(zlibHeader(0x78, 0xA0)), kPngBadData},
      {"zlib check bits wrong", withIdat(zlibHeader(0x78, 0x9D, false)), kPngBadData},
      {"filter type 5", simplePng(2, 2, 8, 2, std::string("\x05", 1) + kRgbRows.substr(1)), kPngBadData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Decoder d;
    const auto* bitmap = d.run(c.file);
    EXPECT_EQ(d.state.error, c.error);
    if (c.error == 0) {
      ASSERT_NE(bitmap, nullptr);
      EXPECT_EQ(bitmap->bits, kRgbBits);
    } else {
      EXPECT_EQ(d.dibs.liveBitmaps(), 0u);
    }
    pngFree(d.state);
    EXPECT_EQ(d.heap.liveBlocks(), 0u);
  }
}

// Each image kind's conversion to the bitmap layout, on one or two pixels with known values.
TEST(PngDecoder, ConvertsEveryKindToItsLayout) {
  const struct {
    const char* what;
    uint8_t colorType, depth;
    uint32_t width;
    std::string row;  // after the filter byte (std::string literal: it holds zero bytes)
    uint16_t bitCount;
    uint32_t colorsUsed;  // palette entries of the bitmap
    std::vector<uint8_t> firstBytes;
  } cases[] = {
      {"gray 2 bits: one nibble each", 0, 2, 3, "\xE4"s, 4, 4, {0x32, 0x10}},
      {"palette 2 bits: one nibble each", 3, 2, 2, "\x40"s, 4, 4, {0x10}},
      {"gray 16 bits: high bytes", 0, 16, 2, "\x12\x34\x56\x78"s, 8, 256, {0x12, 0x56}},
      {"gray with alpha: opaque gray, alpha dropped", 4, 8, 2, "\x40\x00\x80\xFF"s, 8, 256, {0x40, 0x80}},
      {"gray with alpha 16 bits: opaque gray, high bytes", 4, 16, 2, "\x12\x34\x00\x00\x56\x78\xFF\xFF"s, 8,
       256, {0x12, 0x56}},
      {"truecolor 16 bits: BGR high bytes", 2, 16, 1, "\x11\x22\x33\x44\x55\x66"s, 24, 0, {0x55, 0x33, 0x11}},
      {"RGBA 16 bits: BGRA high bytes, alpha kept", 6, 16, 1, "\x12\x34\x56\x78\x9A\xBC\xDE\xF0", 32, 0,
       {0x9A, 0x56, 0x12, 0xDE}},
      {"RGBA 8 bits", 6, 8, 1, "\x01\x02\x03\x00"s, 32, 0, {3, 2, 1, 0}},
      {"gray 1 bit, unused bits cleared", 0, 1, 3, "\xFF"s, 1, 2, {0xE0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> extra;
    if (c.colorType == 3) extra.push_back(chunk("PLTE", std::string(12, '\x7f')));
    Decoder d;
    const auto* bitmap = d.run(simplePng(c.width, 1, c.depth, c.colorType, std::string(1, '\0') + c.row, extra));
    ASSERT_NE(bitmap, nullptr) << d.state.error;
    EXPECT_EQ(bitmap->info.header.bitCount, c.bitCount);
    EXPECT_EQ(bitmap->info.header.colorsUsed, c.colorsUsed);
    EXPECT_EQ(std::vector<uint8_t>(bitmap->bits.begin(), bitmap->bits.begin() + c.firstBytes.size()), c.firstBytes);
    pngFree(d.state);
  }
}

// A tRNS chunk makes every kind it is allowed for blue-green-red-alpha, with the alpha the chunk
// gives: a key compared with the whole sample (all 16 bits of a deep image, only the low bits of
// the key for a shallower one), or an alpha per palette entry (opaque past the chunk's end).
TEST(PngDecoder, TransparencyChunkGivesAlphaToEveryKind) {
  const std::string plte = chunk("PLTE", "\x10\x20\x30\x40\x50\x60\x70\x80\x90"s);
  const struct {
    const char* what;
    uint8_t colorType, depth;
    uint32_t width;
    std::string row;  // after the filter byte
    std::string trns;
    std::vector<uint8_t> pixels;  // blue, green, red, alpha
  } cases[] = {
      {"gray 1 bit", 0, 1, 3, "\xA0"s, "\x00\x01"s, {255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0}},
      {"gray 2 bits", 0, 2, 4, "\xE4"s, "\x00\x02"s,
       {255, 255, 255, 255, 170, 170, 170, 0, 85, 85, 85, 255, 0, 0, 0, 255}},
      {"gray 4 bits: the key's bits above 4 do not count", 0, 4, 2, "\x2F"s, "\x00\x12"s,
       {34, 34, 34, 0, 255, 255, 255, 255}},
      {"gray 8 bits", 0, 8, 2, "\x80\x81"s, "\x00\x80"s, {0x80, 0x80, 0x80, 0, 0x81, 0x81, 0x81, 255}},
      {"gray 16 bits: the low byte counts too", 0, 16, 3, "\x12\x34\x12\x35\x13\x34"s, "\x12\x34"s,
       {0x12, 0x12, 0x12, 0, 0x12, 0x12, 0x12, 255, 0x13, 0x13, 0x13, 255}},
      {"truecolor 8 bits: the key's high bytes do not count", 2, 8, 2, "\x01\x02\x03\x01\x02\x04"s,
       "\xFF\x01\xFF\x02\xFF\x03"s, {3, 2, 1, 0, 4, 2, 1, 255}},
      {"truecolor 16 bits: all three whole samples count", 2, 16, 3,
       "\x11\x22\x33\x44\x55\x66\x11\x22\x33\x44\x55\x67\x11\x22\x33\x45\x55\x66"s, "\x11\x22\x33\x44\x55\x66"s,
       {0x55, 0x33, 0x11, 0, 0x55, 0x33, 0x11, 255, 0x55, 0x33, 0x11, 255}},
      {"palette 8 bits: entries past the chunk are opaque", 3, 8, 3, "\x00\x01\x02"s, "\x00\x80"s,
       {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0x80, 0x90, 0x80, 0x70, 255}},
      {"palette 2 bits: an index past the palette is opaque black", 3, 2, 4, "\x1B"s, "\x40\x00\xC0"s,
       {0x30, 0x20, 0x10, 0x40, 0x60, 0x50, 0x40, 0, 0x90, 0x80, 0x70, 0xC0, 0, 0, 0, 255}},
      {"palette 4 bits", 3, 4, 2, "\x10"s, "\xFF\x00"s, {0x60, 0x50, 0x40, 0, 0x30, 0x20, 0x10, 255}},
      {"palette 1 bit", 3, 1, 2, "\x40"s, "\x00"s, {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> extra;
    if (c.colorType == 3) extra.push_back(plte);
    extra.push_back(chunk("tRNS", c.trns));
    Decoder d;
    const auto* bitmap = d.run(simplePng(c.width, 1, c.depth, c.colorType, std::string(1, '\0') + c.row, extra));
    ASSERT_NE(bitmap, nullptr) << d.state.error;
    EXPECT_EQ(bitmap->info.header.bitCount, 32);
    EXPECT_EQ(bitmap->info.header.colorsUsed, 0u);
    EXPECT_EQ(bitmap->bits, c.pixels);
    pngFree(d.state);
  }
}

// A 3 x 3 Adam7 gray image with a key: every pass's pixels at their places, the key transparent.
TEST(PngDecoder, InterlacedImageWithTransparencyChunk) {
  // Pixel (x, y) is 0x10 * y + x; passes 1, 4, 5, 6 and 7 hold pixels, each row after filter 0.
  const std::string filtered = "\0\x00"s + "\0\x02"s + "\0\x20\x22"s + "\0\x01"s + "\0\x21"s + "\0\x10\x11\x12"s;
  Decoder d;
  const auto* bitmap = d.run(pngFile(ihdrData(3, 3, 8, 0, 1),
                                     {chunk("tRNS", "\x00\x11"s), chunk("IDAT", zlibCompress(filtered))}));
  ASSERT_NE(bitmap, nullptr) << d.state.error;
  std::vector<uint8_t> expected;
  for (uint8_t y = 0; y < 3; ++y)
    for (uint8_t x = 0; x < 3; ++x) {
      const uint8_t v = uint8_t(0x10 * y + x);
      expected.insert(expected.end(), {v, v, v, uint8_t(v == 0x11 ? 0 : 255)});
    }
  EXPECT_EQ(bitmap->bits, expected);
  pngFree(d.state);
}

// A tRNS chunk where the standard does not allow it is ignored, as every faulty ancillary chunk
// is: the image decodes as it would without it.
TEST(PngDecoder, FaultyTransparencyChunksAreIgnored) {
  const std::string plte = chunk("PLTE", "\x10\x20\x30\x40\x50\x60"s);
  const auto trns = [](const std::string& data) { return chunk("tRNS", data); };
  const auto gray = [](std::vector<std::string> extra) { return simplePng(2, 1, 8, 0, "\0\x80\x81"s, extra); };
  const auto rgb = [](std::vector<std::string> extra) {
    return simplePng(2, 1, 8, 2, "\0\x01\x02\x03\x01\x02\x04"s, extra);
  };
  const auto palette = [](std::vector<std::string> extra) { return simplePng(2, 1, 8, 3, "\0\x00\x01"s, extra); };
  const auto grayAlpha = [](std::vector<std::string> extra) { return simplePng(1, 1, 8, 4, "\0\x80\x00"s, extra); };
  const auto rgba = [](std::vector<std::string> extra) { return simplePng(1, 1, 8, 6, "\0\x01\x02\x03\x00"s, extra); };
  const struct {
    const char* what;
    std::string file;
    std::string sameAs;
  } cases[] = {
      {"gray, 3 bytes", gray({trns("\0\x80\0"s)}), gray({})},
      {"gray, 1 byte", gray({trns("\x80"s)}), gray({})},
      {"truecolor, 2 bytes", rgb({trns("\0\x01"s)}), rgb({})},
      {"truecolor, 8 bytes", rgb({trns("\0\x01\0\x02\0\x03\0\0"s)}), rgb({})},
      {"palette, more entries than PLTE", palette({plte, trns("\0\0\0"s)}), palette({plte})},
      {"palette, no entry", palette({plte, trns("")}), palette({plte})},
      {"palette, before PLTE", palette({trns("\0"s), plte}), palette({plte})},
      {"gray with alpha", grayAlpha({trns("\0\x80"s)}), grayAlpha({})},
      {"truecolor with alpha", rgba({trns("\0\x01\0\x02\0\x03"s)}), rgba({})},
      {"after the image data",
       pngFile(ihdrData(2, 1, 8, 0), {chunk("IDAT", zlibCompress("\0\x80\x81"s)), trns("\0\x80"s)}), gray({})},
      {"a second one", gray({trns("\0\x80"s), trns("\0\x81"s)}), gray({trns("\0\x80"s)})},
      {"a faulty one before a good one", gray({trns("\0"s), trns("\0\x80"s)}), gray({trns("\0\x80"s)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Decoder faulty, plain;
    const auto* bitmap = faulty.run(c.file);
    const auto* expected = plain.run(c.sameAs);
    ASSERT_NE(bitmap, nullptr) << faulty.state.error;
    ASSERT_NE(expected, nullptr) << plain.state.error;
    EXPECT_EQ(bitmap->info.header.bitCount, expected->info.header.bitCount);
    EXPECT_EQ(bitmap->bits, expected->bits);
    pngFree(faulty.state);
    pngFree(plain.state);
  }
}

TEST(PngDecoder, CallsOutOfOrderAreRefused) {
  Decoder d;
  EXPECT_FALSE(pngDecode(d.state));
  EXPECT_EQ(d.state.error, uint32_t(kPngOutOfOrder));
  ASSERT_TRUE(d.open(rgbPng()));
  EXPECT_EQ(d.state.stage, uint32_t(kPngOpened));
  EXPECT_EQ(pngMakeBitmap(d.state, d.dibs, nullptr, kPngOwnFormat, false), nullptr);
  EXPECT_EQ(d.state.error, uint32_t(kPngOutOfOrder));
  EXPECT_FALSE(d.open(rgbPng()));
  EXPECT_EQ(d.state.error, uint32_t(kPngInUse));
  ASSERT_TRUE(pngDecode(d.state));
  EXPECT_FALSE(pngDecode(d.state));
  EXPECT_EQ(d.state.error, uint32_t(kPngOutOfOrder));
  pngFree(d.state);
  EXPECT_EQ(d.state.stage, uint32_t(kPngFresh));
  EXPECT_EQ(d.heap.liveBlocks(), 0u);
  EXPECT_NE(d.run(rgbPng()), nullptr);  // a freed state can be used again
  pngFree(d.state);
}

TEST(PngDecoder, OpensFilesThroughTheFileSystem) {
  platform::FakeFileSystem files;
  files.writeFile("a.png", rgbPng());
  files.writeFile("b.png", rgbPng());
  files.failReadsOf("b.png");
  const struct {
    const char* path;
    bool opened;
    uint32_t error;
  } cases[] = {{"a.png", true, 0}, {"missing.png", false, kPngFileError}, {"b.png", false, kPngFileError}};
  for (const auto& c : cases) {
    Decoder d;
    EXPECT_EQ(pngOpen(d.state, files, c.path), c.opened) << c.path;
    EXPECT_EQ(d.state.error, c.error) << c.path;
    pngFree(d.state);
    EXPECT_EQ(d.heap.liveBlocks(), 0u) << c.path;
  }
}

TEST(PngDecoder, BitmapFormatsAndCreation) {
  Decoder d;
  ASSERT_TRUE(d.open(rgbPng()) && pngDecode(d.state));
  EXPECT_EQ(pngMakeBitmap(d.state, d.dibs, nullptr, 32, false), nullptr);
  EXPECT_EQ(d.state.error, uint32_t(kPngBadFormat));
  const auto* own = d.dibs.find(pngMakeBitmap(d.state, d.dibs, nullptr, 24, false));
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(own->section);
  const auto* separate = d.dibs.find(pngMakeBitmap(d.state, d.dibs, nullptr, kPngOwnFormat, true));
  ASSERT_NE(separate, nullptr);
  EXPECT_FALSE(separate->section);
  EXPECT_EQ(separate->bits, kRgbBits);
  EXPECT_EQ(own->bits, kRgbBits);
  d.dibs.refuseCreation(true);
  for (bool separateBits : {false, true}) {
    EXPECT_EQ(pngMakeBitmap(d.state, d.dibs, nullptr, kPngOwnFormat, separateBits), nullptr);
    EXPECT_EQ(d.state.error, uint32_t(kPngBitmapFailed));
  }
  EXPECT_EQ(d.dibs.liveBitmaps(), 2u);
  pngFree(d.state);
  EXPECT_EQ(d.heap.liveBlocks(), 0u);
}

// Every allocation of the decoder failing in turn: 4097 from the call that made it, and nothing
// left behind.
TEST(PngDecoder, OutOfMemoryAtEachAllocation) {
  const std::string file = test::fixture("pngsuite/oi4n2c16.png");
  for (size_t n = 1; n < 20; ++n) {
    SCOPED_TRACE(n);
    Decoder d;
    d.heap.failAllocation(n);
    const bool done = d.open(file) && pngDecode(d.state) &&
                      pngMakeBitmap(d.state, d.dibs, nullptr, kPngOwnFormat, false) &&
                      pngMakeBitmap(d.state, d.dibs, nullptr, kPngOwnFormat, true);
    if (!done) {
      EXPECT_EQ(d.state.error, uint32_t(kPngOutOfMemory));
    }
    pngFree(d.state);
    EXPECT_EQ(d.heap.liveBlocks(), 0u);
    if (done) {
      EXPECT_EQ(n, 4u);  // file, decoded image, inflate window; the bitmaps take none
      return;
    }
  }
  FAIL() << "still failing after 20 allocations";
}

// Sixteen palette colors, all different.
const std::string kPalette16 =
    "\x00\x00\x00\x10\x20\x30\x20\x40\x60\x30\x60\x90\x40\x80\xC0\x50\xA0\xF0\x60\xC0\x10\x70\xE0\x40"
    "\x80\x01\x70\x90\x21\xA0\xA0\x41\xD0\xB0\x61\x00\xC0\x81\x30\xD0\xA1\x60\xE0\xC1\x90\xF0\xE1\xC0"s;

// Images large enough that the inflate window slides many times, with rows wider than its strip,
// stored and compressed blocks, Adam7 passes, and runs of Paeth rows that go in groups: every
// pixel as libpng decodes it, with every set of inner loops the processor has.
TEST(PngDecoder, LargeImagesMatchLibpng) {
  const struct {
    uint32_t width, height;
    uint8_t depth, colorType, interlace;
    int level;
    std::vector<std::string> extra = {};
    int paethEighths = 0;  // the share of Paeth rows (the others' filter types random)
  } cases[] = {
      {3001, 200, 8, 2, 0, 6},   // rows of 9,003 bytes, many windows
      {70000, 3, 8, 6, 0, 1},    // rows of 280,000 bytes, wider than the strip
      {1203, 301, 8, 2, 0, 0},   // stored blocks, cut by the window's end
      {999, 333, 16, 6, 1, 9},   // Adam7, 16-bit RGBA
      {1777, 257, 2, 0, 1, 6},   // Adam7, packed gray
      // Adam7 with tRNS: a palette of 16 entries, the first 10 with alphas; a 16-bit gray key
      {801, 203, 8, 3, 1, 6, {chunk("PLTE", kPalette16), chunk("tRNS", "\x00\x10\x20\x30\x40\x50\x60\x70\x80\x90"s)}},
      {517, 311, 16, 0, 1, 6, {chunk("tRNS", "\x00\x05"s)}},
      {2401, 97, 8, 2, 0, 6, {}, 7},  // photographs: Paeth rows, a few others between
      {1001, 203, 8, 6, 0, 1, {}, 7},
      {333, 121, 8, 2, 1, 6, {}, 7},
      {3, 33, 8, 2, 1, 6, {}, 8},     // Adam7 passes ending with a whole group of rows
      {3, 9, 8, 6, 0, 6, {}, 7},      // narrower than the group of rows
      {257, 66, 16, 2, 0, 6, {}, 7},
  };
  std::mt19937 random(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", type " << int(c.colorType));
    const uint32_t bitsPerPixel = c.depth * (c.colorType == 2 ? 3 : c.colorType == 6 ? 4 : 1);
    static const uint32_t kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    // Rows of every pass: a random filter type, then bytes that mostly repeat the row above.
    std::string filtered, previous;
    for (int p = 0; p < (c.interlace ? 7 : 1); ++p) {
      const uint32_t* q = c.interlace ? kPasses[p] : kPasses[6];
      const uint32_t x0 = c.interlace ? q[0] : 0, y0 = c.interlace ? q[1] : 0;
      const uint32_t dx = c.interlace ? q[2] : 1, dy = c.interlace ? q[3] : 1;
      const uint32_t w = c.width > x0 ? (c.width - x0 + dx - 1) / dx : 0;
      const uint32_t h = c.height > y0 ? (c.height - y0 + dy - 1) / dy : 0;
      if (w == 0) continue;
      const size_t rowBytes = (size_t(w) * bitsPerPixel + 7) / 8;
      previous.assign(rowBytes, '\0');
      for (uint32_t y = 0; y < h; ++y) {
        filtered += char(int(random() % 8) < c.paethEighths ? 4 : random() % 5);
        for (size_t i = 0; i < rowBytes; ++i)
          previous[i] = random() % 8 ? previous[i] : char(random() % (c.paethEighths ? 256 : 16));
        filtered += previous;
      }
    }
    std::vector<std::string> chunks = c.extra;
    chunks.push_back(chunk("IDAT", zlibCompress(filtered, c.level)));
    const std::string file = pngFile(ihdrData(c.width, c.height, c.depth, c.colorType, c.interlace), chunks);
    const test::ReferenceBitmap reference = test::decodeWithLibpng(file);
    ASSERT_TRUE(reference.ok);
    for (const PngKernels& kernels : pngKernelSets()) {
      SCOPED_TRACE(kernels.name);
      Decoder d;
      const auto* bitmap = d.run(file, false, &kernels);
      ASSERT_NE(bitmap, nullptr) << d.state.error;
      EXPECT_TRUE(test::matchesReference(*bitmap, reference));
      pngFree(d.state);
    }
  }
}

TEST(PngDecoder, HugeHeaderFailsWithoutAllocating) {
  Decoder d;
  ASSERT_TRUE(d.open(pngFile(ihdrData(0x7FFFFFFF, 0x7FFFFFFF, 16, 6), {chunk("IDAT", zlibCompress("x"))})));
  const size_t before = d.heap.allocations();
  EXPECT_FALSE(pngDecode(d.state));
  EXPECT_EQ(d.state.error, uint32_t(kPngOutOfMemory));
  EXPECT_EQ(d.heap.allocations(), before);
  pngFree(d.state);
}

}  // namespace
}  // namespace ovra::images
