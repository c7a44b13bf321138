// The committed cursors and icon: the resource script names icon 1 and cursors 1 to 17, and
// every file it names is a well-formed cursor or icon of the sizes the viewer expects.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kDir = OVRA_RESOURCES_DIR;

std::vector<uint8_t> readFile(const std::string& name) {
  std::ifstream in(kDir + "/" + name, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t u16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t u32(const std::vector<uint8_t>& b, size_t at) { return u16(b, at) | u16(b, at + 2) << 16; }

struct Entry {
  int width, height;
  uint32_t word1, word2;  // icon: planes and bit count; cursor: hot spot x and y
  uint32_t size, offset;
};

// The directory of a .cur or .ico file; fails the test when the structure does not hold.
std::vector<Entry> directory(const std::vector<uint8_t>& file, uint32_t type) {
  std::vector<Entry> entries;
  EXPECT_GE(file.size(), 6u);
  if (file.size() < 6) return entries;
  EXPECT_EQ(u16(file, 0), 0u);
  EXPECT_EQ(u16(file, 2), type);
  const uint32_t count = u16(file, 4);
  EXPECT_GE(file.size(), 6 + 16 * size_t(count));
  if (file.size() < 6 + 16 * size_t(count)) return entries;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 6 + 16 * size_t(i);
    Entry e{file[at] == 0 ? 256 : file[at], file[at + 1] == 0 ? 256 : file[at + 1],
            u16(file, at + 4), u16(file, at + 6), u32(file, at + 8), u32(file, at + 12)};
    EXPECT_LE(size_t(e.offset) + e.size, file.size());
    if (size_t(e.offset) + e.size <= file.size()) entries.push_back(e);
  }
  return entries;
}

// One image of a directory: its header, and the AND mask (true where transparent).
struct Image {
  int width = 0, height = 0, bitCount = 0;
  std::vector<bool> clear;  // row-major from the top
};

Image image(const std::vector<uint8_t>& file, const Entry& e) {
  Image img;
  EXPECT_EQ(u32(file, e.offset), 40u);  // BITMAPINFOHEADER
  img.width = int(u32(file, e.offset + 4));
  img.height = int(u32(file, e.offset + 8)) / 2;  // colour bitmap and mask
  img.bitCount = int(u16(file, e.offset + 14));
  EXPECT_EQ(int(u32(file, e.offset + 8)), 2 * img.height);
  EXPECT_EQ(u16(file, e.offset + 12), 1u);
  EXPECT_EQ(u32(file, e.offset + 16), 0u);  // BI_RGB
  const size_t colourRow = size_t((img.width * img.bitCount + 31) / 32 * 4);
  const size_t maskRow = size_t((img.width + 31) / 32 * 4);
  const size_t mask = e.offset + 40 + 4 * (size_t(1) << img.bitCount) + colourRow * size_t(img.height);
  EXPECT_EQ(mask + maskRow * size_t(img.height), size_t(e.offset) + e.size);
  if (mask + maskRow * size_t(img.height) > file.size()) return img;
  for (int y = 0; y < img.height; ++y) {
    const size_t row = mask + maskRow * size_t(img.height - 1 - y);  // rows are stored bottom-up
    for (int x = 0; x < img.width; ++x) img.clear.push_back((file[row + size_t(x / 8)] >> (7 - x % 8)) & 1);
  }
  return img;
}

// ICON and CURSOR statements of the script, keyed by type and id.
std::map<std::pair<std::string, int>, std::string> scriptEntries() {
  const auto bytes = readFile("cursors_icon.rc");
  const std::string script(bytes.begin(), bytes.end());
  std::map<std::pair<std::string, int>, std::string> entries;
  const std::regex statement(R"re((\d+)\s+(ICON|CURSOR)\s+"([^"]+)")re");
  for (std::sregex_iterator it(script.begin(), script.end(), statement), end; it != end; ++it) {
    entries[{(*it)[2], std::stoi((*it)[1])}] = (*it)[3];
  }
  return entries;
}

TEST(ResourceScript, NamesIconOneAndCursorsOneToSeventeen) {
  const auto entries = scriptEntries();
  EXPECT_EQ(entries.size(), 18u);
  EXPECT_EQ(entries.count({"ICON", 1}), 1u);
  for (int id = 1; id <= 17; ++id) EXPECT_EQ(entries.count({"CURSOR", id}), 1u) << id;
}

// Every cursor: one 32 x 32 monochrome image with the hot spot (10, 10) on the shape itself,
// and no two cursors alike.
TEST(CursorFiles, AreMonochrome32By32WithTheHotSpotOnTheShape) {
  std::set<std::vector<uint8_t>> distinct;
  for (const auto& [key, name] : scriptEntries()) {
    if (key.first != "CURSOR") continue;
    const auto file = readFile(name);
    const auto entries = directory(file, 2);
    ASSERT_EQ(entries.size(), 1u) << name;
    const Entry& e = entries[0];
    EXPECT_EQ(e.width, 32) << name;
    EXPECT_EQ(e.height, 32) << name;
    EXPECT_EQ(e.word1, 10u) << name << " hot spot x";
    EXPECT_EQ(e.word2, 10u) << name << " hot spot y";
    const Image img = image(file, e);
    EXPECT_EQ(img.width, 32) << name;
    EXPECT_EQ(img.height, 32) << name;
    EXPECT_EQ(img.bitCount, 1) << name;
    ASSERT_EQ(img.clear.size(), 32u * 32u) << name;
    EXPECT_FALSE(img.clear[10 * 32 + 10]) << name << ": the hot spot lies on a transparent pixel";
    EXPECT_TRUE(distinct.insert(file).second) << name << " repeats another cursor";
  }
  EXPECT_EQ(distinct.size(), 17u);
}

TEST(IconFile, Holds16And32PixelImagesWithTransparency) {
  const auto file = readFile(scriptEntries()[{"ICON", 1}]);
  const auto entries = directory(file, 1);
  ASSERT_EQ(entries.size(), 2u);
  for (size_t i = 0; i < entries.size(); ++i) {
    const int size = i == 0 ? 16 : 32;
    EXPECT_EQ(entries[i].width, size);
    EXPECT_EQ(entries[i].height, size);
    EXPECT_EQ(entries[i].word1, 1u);  // planes
    const Image img = image(file, entries[i]);
    EXPECT_EQ(img.width, size);
    EXPECT_EQ(int(entries[i].word2), img.bitCount);
    size_t clear = 0;
    for (bool c : img.clear) clear += c;
    EXPECT_GT(clear, 0u) << size;
    EXPECT_LT(clear, img.clear.size() / 2) << size << ": the picture covers most of the icon";
  }
}

}  // namespace
