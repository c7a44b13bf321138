#include "viewer/images/picture_loading.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_heap.h"
#include "platform/fake/fake_picture_loader.h"
#include "platform/fake/fake_this_process.h"
#include "rgba_png_reference.h"

namespace ovra::images {
namespace {

using platform::FakePictureLoader;

constexpr uint32_t kBackground = 0x123456;

std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RecordingBracket final : public RiskyCallBracket {
 public:
  bool enter(const std::string& pathUtf8) override {
    if (refuse) return false;
    ++enters;
    inside = true;
    path = pathUtf8;
    return true;
  }
  void leave() override {
    ++leaves;
    inside = false;
  }
  bool refuse = false;
  bool inside = false;
  int enters = 0, leaves = 0;
  std::string path;
};

class PictureLoadingTest : public ::testing::Test {
 protected:
  // Writes the file under `name` and loads it as the file loader would, with at most `window`
  // bytes of it in memory.
  bool load(const std::string& name, const std::u16string& wide, const std::string& content,
            const char* extension, size_t window = 491'520) {
    files.writeFile(name, content);
    bytes.assign(content.begin(), content.begin() + std::min(window, content.size()));
    const PictureFile file{bytes.data(), uint32_t(bytes.size()), uint32_t(content.size()), wide, name, extension};
    return loadPicture(state, services, file, area);
  }

  std::vector<uint32_t> shown() const {
    const uint32_t* p = shownPixels(state.block, state.view);
    return {p, p + size_t(state.view.width) * state.view.height};
  }

  platform::FakeHeap heap;
  platform::FakeFileSystem files;
  FakePictureLoader system;
  RecordingBracket bracket;
  platform::FakeDibFactory dibs;
  PictureServices services{heap, files, system, bracket, dibs, nullptr};
  PictureArea area{640, 480, kBackground, true};
  PictureState state;
  std::vector<uint8_t> bytes;
};

TEST_F(PictureLoadingTest, PngByItsWideNameWithTransparentPixelsOnTheBackground) {
  const std::string png = readHostFile(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/tbbn2c16.png");
  test::RgbaPicture expected;
  ASSERT_TRUE(test::readPngBottomUp(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/basn6a08.png", expected));
  // A name the ANSI code page cannot spell: the file is opened by its UTF-16 path.
  ASSERT_TRUE(load("\xE4\xB8\xAD.png", u"\u4E2D.png",
                   readHostFile(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/basn6a08.png"), "PNG"));
  EXPECT_STREQ(state.format.label, "PNG ");
  for (uint32_t& p : expected.pixels)
    if (!(p >> 24)) p = kBackground;
  EXPECT_EQ(shown(), expected.pixels);
  EXPECT_EQ(dibs.liveBitmaps(), 0u);
  // A broken PNG fails and holds nothing.
  EXPECT_FALSE(load("bad.png", u"bad.png", png.substr(0, 60), "PNG"));
  EXPECT_EQ(heap.liveBlocks(), 0u);
}

// The block belongs to whoever holds it: moved on, it goes back to the heap when its new owner ends.
TEST_F(PictureLoadingTest, APictureBlockGoesBackWithItsOwner) {
  ASSERT_TRUE(load("t.png", u"t.png", readHostFile(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/tm3n3p02.png"), "PNG"));
  ASSERT_EQ(heap.liveBlocks(), 1u);
  {
    const PictureBlock owner = std::move(state.block);
    EXPECT_EQ(state.block.bytes, nullptr);
    EXPECT_EQ(heap.liveBlocks(), 1u);
  }
  EXPECT_EQ(heap.liveBlocks(), 0u);
}

// A palette PNG whose tRNS chunk gives alphas 0, 0x55 and 0xAA: the pixels of alpha 0 show the
// work area's background, the partly transparent ones keep their color and alpha.
TEST_F(PictureLoadingTest, PngTransparencyChunkShowsTheBackground) {
  ASSERT_TRUE(load("t.png", u"t.png", readHostFile(std::string(OVRA_FIXTURES_DIR) + "/pngsuite/tm3n3p02.png"), "PNG"));
  ASSERT_EQ(state.view.width, 32u);
  const std::vector<uint32_t> pixels = shown();
  const auto at = [&](uint32_t x, uint32_t y) { return pixels[size_t(31 - y) * 32 + x]; };  // rows bottom-up
  EXPECT_EQ(at(0, 0), kBackground);
  EXPECT_EQ(at(16, 0), 0x550000FFu);
  EXPECT_EQ(at(0, 16), 0xAA0000FFu);
  EXPECT_EQ(at(16, 16), 0xFF0000FFu);
}

// A TGA of 300 x 300 pixels, gray or 32-bit, each byte of pixel i being i * 7 % 251: at least
// 90,018 bytes, more than the window given to the loader.
std::string largeTga(uint8_t depth, size_t extra = 0) {
  std::string f(18, '\0');
  f[2] = depth == 8 ? 3 : 2;
  f[12] = f[14] = char(300 & 0xFF);
  f[13] = f[15] = char(300 >> 8);
  f[16] = char(depth);
  for (int i = 0; i < 300 * 300; ++i) f += std::string(depth / 8, char(i * 7 % 251));
  return f + std::string(extra, 'x');
}

TEST_F(PictureLoadingTest, TgaLargerThanTheWindowIsReadIntoTheBlock) {
  ASSERT_TRUE(load("big.tga", u"big.tga", largeTga(8), "TGA", 4096));
  EXPECT_STREQ(state.format.label, "TGA ");
  ASSERT_EQ(state.block.width, 300u);
  for (int i : {0, 299, 45'000, 89'999})
    EXPECT_EQ(state.block.pixels()[i], 0xFF000000u | uint8_t(i * 7 % 251) * 0x010101u) << i;
  // A file may pass its 32-bit pixels' size by 512 bytes, not more.
  ASSERT_TRUE(load("long.tga", u"long.tga", largeTga(32, 512 - 18), "TGA", 4096));
  EXPECT_EQ(state.block.pixels()[89'999], uint8_t(89'999 * 7 % 251) * 0x01010101u);
  EXPECT_FALSE(load("long.tga", u"long.tga", largeTga(32, 512 - 18 + 1), "TGA", 4096));
}

// A 32-bit BMP with a 40-byte info header, `pixels` as stored.
std::string bmp32(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
  std::string f(54, '\0');
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) f[at + i] = char(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(2, uint32_t(54 + pixels.size() * 4));
  put(10, 54);
  put(14, 40);
  put(18, uint32_t(width));
  put(22, uint32_t(height));
  f[26] = 1;
  f[28] = 32;
  for (uint32_t p : pixels) f.append(reinterpret_cast<const char*>(&p), 4);
  return f;
}

TEST_F(PictureLoadingTest, DirectBmpCopiedWithItsAlpha) {
  // Stored top-down (negative height); one pixel of alpha 0 shows the background.
  ASSERT_TRUE(load("a.bmp", u"a.bmp", bmp32(2, -2, {0x80112233, 0x00445566, 0xFF778899, 0xFFAABBCC}), "BMP"));
  EXPECT_EQ(shown(), (std::vector<uint32_t>{0xFF778899, 0xFFAABBCC, 0x80112233, kBackground}));
  // Fewer pixel bytes than the header claims; a file read beyond the window.
  EXPECT_FALSE(load("short.bmp", u"short.bmp", bmp32(2, 3, {1, 2, 3, 4}), "BMP"));
  ASSERT_TRUE(load("b.bmp", u"b.bmp", bmp32(2, 1, {0x00020304, 0x00060708}), "BMP", 56));
  EXPECT_EQ(shown(), (std::vector<uint32_t>{0xFF020304, 0xFF060708}));  // all alpha 0: opaque
}

// A GIF of 4 x 2 pixels for the fake system loader: its alpha-0 pixels leave the canvas showing.
const std::string kGif = "GIF89a\x04\x00\x02\x00";

TEST_F(PictureLoadingTest, SystemLoaderInsideTheBracketOnTheKeyGray) {
  system.addPicture(u"p.gif", 4, 2, {0xFF7F8080, 0x00000000, 0xFF102030, 0xFF7F8081,
                                     0xFFFFFFFF, 0x00FFFFFF, 0xFF000000, 0xFF010203});
  bool insideDuringLoad = false;
  system.onLoad([&] { insideDuringLoad = bracket.inside; });
  ASSERT_TRUE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_TRUE(insideDuringLoad);
  EXPECT_EQ(bracket.path, "p.gif");
  EXPECT_FALSE(bracket.inside);
  EXPECT_EQ(system.lastFill(), 0x7F8081u);
  // The canvas's key gray and a picture pixel equal to it are left out; a near gray is drawn.
  EXPECT_EQ(shown(), (std::vector<uint32_t>{0xFF7F8080, kBackground, 0xFF102030, kBackground,
                                            0xFFFFFFFF, kBackground, 0xFF000000, 0xFF010203}));
  EXPECT_EQ(system.comReferences(), 0);
  EXPECT_EQ(system.livePictures() + system.liveCanvases(), 0u);

  // Without the DC brush the stock gray is the key, and a JPEG keeps every pixel.
  area.dcBrushKey = false;
  system.addPicture(u"p.jpg", 2, 1, {0x00000000, 0xFF7F8081});
  ASSERT_TRUE(load("p.jpg", u"p.jpg", "\xFF\xD8\xFF\xE0", "JPG"));
  EXPECT_EQ(shown(), (std::vector<uint32_t>{0xFF808080, 0xFF7F8081}));
}

TEST_F(PictureLoadingTest, EveryFailureOfTheSystemLoaderLeavesNothingHeld) {
  for (auto step : {FakePictureLoader::Step::Initialize, FakePictureLoader::Step::Load,
                    FakePictureLoader::Step::Size, FakePictureLoader::Step::Resolution,
                    FakePictureLoader::Step::Canvas, FakePictureLoader::Step::Fill,
                    FakePictureLoader::Step::Render, FakePictureLoader::Step::Read}) {
    FakePictureLoader failing;
    failing.addPicture(u"p.gif", 4, 2, std::vector<uint32_t>(8, 0xFF000000));
    failing.failAt(step);
    services.system = failing;
    EXPECT_FALSE(load("p.gif", u"p.gif", kGif, "GIF")) << int(step);
    EXPECT_EQ(bracket.enters, bracket.leaves) << int(step);
    EXPECT_EQ(failing.comReferences(), 0) << int(step);
    EXPECT_EQ(failing.livePictures() + failing.liveCanvases(), 0u) << int(step);
    EXPECT_EQ(heap.liveBlocks(), 0u) << int(step);
  }
}

TEST_F(PictureLoadingTest, SystemLoaderNotCalledOutsideTheBracketNorBeyondItsLimit) {
  system.addPicture(u"p.gif", 4, 2, std::vector<uint32_t>(8, 0xFF000000));
  bracket.refuse = true;  // a path too long for the heartbeat, or Ovra.wdw not to be opened
  EXPECT_FALSE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_EQ(system.loads(), 0);
  bracket.refuse = false;
  system.setHimetric(u"p.gif", 4101 * 2540 / 96, 4100 * 2540 / 96);  // 16,814,100 pixels
  EXPECT_FALSE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_EQ(system.liveCanvases() + system.livePictures(), 0u);
}

// A viewer at normal priority runs above normal while a picture decodes and is back at normal
// after the load, whether the decode succeeded or failed; one set below normal is left alone.
TEST_F(PictureLoadingTest, PriorityRaisedDuringTheDecodeAndRestoredAfterIt) {
  using platform::PriorityClass;
  platform::FakeThisProcess process;
  services.process = &process;
  PriorityClass during = PriorityClass::Other;
  system.onLoad([&] { during = process.priorityNow; });
  system.addPicture(u"p.gif", 4, 2, std::vector<uint32_t>(8, 0xFF000000));
  const std::vector<PriorityClass> raisedAndBack = {PriorityClass::AboveNormal, PriorityClass::Normal};

  process.priorityNow = PriorityClass::BelowNormal;
  EXPECT_TRUE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_EQ(during, PriorityClass::BelowNormal);
  EXPECT_TRUE(process.prioritiesSet.empty());

  process.priorityNow = PriorityClass::Normal;
  EXPECT_TRUE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_EQ(during, PriorityClass::AboveNormal);
  EXPECT_EQ(process.prioritiesSet, raisedAndBack);

  // Failed decodes: the system loader's and the PNG decoder's.
  system.failAt(FakePictureLoader::Step::Render);
  during = PriorityClass::Other;
  process.prioritiesSet.clear();
  EXPECT_FALSE(load("p.gif", u"p.gif", kGif, "GIF"));
  EXPECT_EQ(during, PriorityClass::AboveNormal);
  EXPECT_EQ(process.prioritiesSet, raisedAndBack);
  process.prioritiesSet.clear();
  EXPECT_FALSE(load("bad.png", u"bad.png", "\x89PNG\r\n\x1a\n", "PNG"));
  EXPECT_STREQ(state.format.label, "PNG ");
  EXPECT_EQ(process.prioritiesSet, raisedAndBack);
  EXPECT_EQ(process.priorityNow, PriorityClass::Normal);
}

}  // namespace
}  // namespace ovra::images
