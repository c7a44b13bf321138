/*
 * Builds cursor and icon files in memory as little-endian bytes. encodeCursor and encodeIcon
 * supply a palette index and a transparency test for each canvas pixel, makeImage turns these into
 * a complete bitmap block, and assemble writes the directory in front of the blocks. The blocks
 * have to be built first, because each directory entry records its block's size and offset.
 */
#include "tools/cursorgen/resource_files.h"

#include <cstddef>

namespace ovra::cursorgen {
namespace {

constexpr uint16_t kTypeIcon = 1;
constexpr uint16_t kTypeCursor = 2;
constexpr uint32_t kDirectoryHeaderSize = 6;
constexpr uint32_t kDirectoryEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

// Rounds a row up to whole 32-bit units: 16 pixels at 1 bit take 4 bytes (47 / 32 = 1 unit), at 4
// bits 8 bytes (95 / 32 = 2 units).
uint32_t rowBytes(int width, int bitsPerPixel) { return uint32_t((width * bitsPerPixel + 31) / 32 * 4); }

struct Image {
  int width, height, bitsPerPixel;
  std::vector<uint8_t> bytes;  // header, palette, XOR bitmap, AND mask
};

// `index(x, y)` gives the palette index of a pixel, `clear(x, y)` whether it is transparent.
template <typename Index, typename Clear>
Image makeImage(int width, int height, int bitsPerPixel, const std::vector<Rgb>& palette,
                Index index, Clear clear) {
  Image image{width, height, bitsPerPixel, {}};
  std::vector<uint8_t>& out = image.bytes;
  const uint32_t colourRow = rowBytes(width, bitsPerPixel), maskRow = rowBytes(width, 1);
  put32(out, kInfoHeaderSize);
  put32(out, uint32_t(width));
  put32(out, uint32_t(height * 2));  // colour bitmap and mask together
  put16(out, 1);                     // planes
  put16(out, uint32_t(bitsPerPixel));
  put32(out, 0);  // BI_RGB
  put32(out, (colourRow + maskRow) * uint32_t(height));
  // A colour count of zero means a full palette, so callers must pass 2 entries for 1 bit and 16
  // for 4 bits; otherwise readers look for the pixels at the wrong place.
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution and colour counts
  for (const Rgb& c : palette) out.insert(out.end(), {c.b, c.g, c.r, 0});
  const int perByte = 8 / bitsPerPixel;
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(colourRow, 0);
    for (int x = 0; x < width; ++x) {
      // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0. An
      // index too large for its bits would spill into the neighbouring pixel.
      const int shift = 8 - bitsPerPixel * (x % perByte + 1);
      row[size_t(x / perByte)] |= uint8_t(index(x, y) << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = height - 1; y >= 0; --y) {
    std::vector<uint8_t> row(maskRow, 0);
    for (int x = 0; x < width; ++x) {
      if (clear(x, y)) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return image;
}

// The directory entry's last two 16-bit fields: planes and bit count for an icon, the hot spot
// for a cursor.
std::vector<uint8_t> assemble(uint16_t type, const std::vector<Image>& images,
                              const std::vector<std::pair<uint16_t, uint16_t>>& entryWords,
                              uint8_t colourCount) {
  std::vector<uint8_t> out;
  put16(out, 0);
  put16(out, type);
  put16(out, uint32_t(images.size()));
  // The first block follows the whole directory: with two images it starts at 6 + 2 * 16 = 38.
  uint32_t offset = kDirectoryHeaderSize + kDirectoryEntrySize * uint32_t(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // The size fields hold one byte; a width of 256 wraps to 0, which the format reads as 256.
    out.push_back(uint8_t(images[i].width));
    out.push_back(uint8_t(images[i].height));
    out.push_back(colourCount);
    out.push_back(0);
    put16(out, entryWords[i].first);
    put16(out, entryWords[i].second);
    put32(out, uint32_t(images[i].bytes.size()));
    put32(out, offset);
    offset += uint32_t(images[i].bytes.size());
  }
  // Blocks must follow in the order of their entries, since the offsets were summed that way.
  for (const Image& image : images) out.insert(out.end(), image.bytes.begin(), image.bytes.end());
  return out;
}

}  // namespace

std::vector<uint8_t> encodeCursor(const Canvas& picture, int hotSpotX, int hotSpotY) {
  // Palette 0 black, 1 white; a transparent pixel is 0 in the colour bitmap and 1 in the mask.
  const std::vector<Rgb> blackWhite = {{0, 0, 0}, {255, 255, 255}};
  const Image image = makeImage(
      picture.width, picture.height, 1, blackWhite,
      [&](int x, int y) { return picture.at(x, y) == 2 ? 1 : 0; },
      [&](int x, int y) { return picture.at(x, y) == kClear; });
  return assemble(kTypeCursor, {image}, {{uint16_t(hotSpotX), uint16_t(hotSpotY)}}, 2);
}

std::vector<uint8_t> encodeIcon(const std::vector<Canvas>& pictures, const std::vector<Rgb>& palette) {
  // Unused entries stay black. Entry 0 should be black too, because transparent pixels use index 0
  // and XOR with black leaves the background unchanged.
  std::vector<Rgb> full(16, Rgb{0, 0, 0});
  for (size_t i = 0; i < palette.size() && i < 15; ++i) full[i] = palette[i];
  std::vector<Image> images;
  std::vector<std::pair<uint16_t, uint16_t>> planesAndBits;
  for (const Canvas& p : pictures) {
    images.push_back(makeImage(
        p.width, p.height, 4, full,
        [&](int x, int y) { return p.at(x, y) == kClear ? 0 : p.at(x, y) - 1; },
        [&](int x, int y) { return p.at(x, y) == kClear; }));
    planesAndBits.emplace_back(1, 4);
  }
  return assemble(kTypeIcon, images, planesAndBits, 16);
}

}  // namespace ovra::cursorgen
