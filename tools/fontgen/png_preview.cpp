/*
 * Draws a glyph set on a grayscale canvas and encodes it as a PNG in memory. previewPng sizes the
 * canvas, floods it with the grid shade, draws the grid and the sample lines, and passes the
 * result to encodePng, which compresses the pixels with zlib and wraps them in chunks. Positions
 * stay in unzoomed pixels until Canvas::glyph multiplies them by the zoom. The glyph list must not
 * be empty, since its first bitmap gives the cell size, and the sample text needs both halves of
 * 256 glyphs.
 */
#include "tools/fontgen/png_preview.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace ovra::fontgen {
namespace {

constexpr int kZoom = 3;
constexpr int kGridColumns = 32;
constexpr int kGap = 1;  // source pixels between grid cells
constexpr uint8_t kPaper = 0, kInk = 255, kGrid = 90;

// Sample lines, as glyph numbers: a box in the OEM half around text, and accented ANSI text.
const char* const kOemSample[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xCD\xCD\xBB",
    "\xBA" " The quick fox " "\xBA\x18\x19\x1A\xBA",
    "\xC7\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD7\xC4\xC4\xC4\xB6",
    "\xBA" " jumps over it " "\xBA\xB0\xB1\xB2\xBA",
    "\xBA\xDA\xC4\xC4\xC2\xC4\xC4\xBF \x80\x81\x82\x83\x84\x85\x86\xBA\xDB\xDF\xDC\xBA",
    "\xBA\xC3\xC4\xC4\xC5\xC4\xC4\xB4 \x8E\x8F\x90\x92\x99\x9A\xE1\xBA\xDD\xDE\xFE\xBA",
    "\xBA\xC0\xC4\xC4\xC1\xC4\xC4\xD9 \x01\x02\x03\x04\x05\x06\x0E\xBA\x1E\x1F\x11\xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCA\xCD\xCD\xCD\xBC",
    "\xB3\xC6\xCD\xB5\xD5\xD1\xB8\xD6\xD2\xB7\xC9\xCB\xBB\xCC\xCE\xB9\xF4 \x1B\x1D\x12\x10",
    "\xB3\xC6\xCD\xB5\xC3\xD8\xB4\xC7\xD7\xB6\xCC\xCE\xB9\xC8\xCA\xBC\xF5 \x17\x7F\x1C\x13",
};
// These bytes count from glyph 256, so \xC0 shows glyph 256 + 192 = 448.
const char* const kAnsiSample[] = {
    "ANSI: \xC0\xC1\xC2\xC3\xC4\xC5 \xC9\xC8\xCA\xCB \xD1\xD6\xDC\xDF \xE0\xE1\xE2\xE3\xE4\xE5\xE7",
    "\xE8\xE9\xEA\xEB \xF1\xF6\xF8\xFC\xFF \x80 \x85 \x93quoted\x94 \xA9\xAE\x99 \xBC\xBD\xBE \xA7\xB6\xB0",
};

struct Canvas {
  int width, height;
  std::vector<uint8_t> pixels;
  // Clips at the right and bottom edges only, so x and y must not be negative.
  void fill(int x, int y, int w, int h, uint8_t value) {
    for (int j = y; j < y + h && j < height; ++j) {
      for (int i = x; i < x + w && i < width; ++i) pixels[size_t(j) * size_t(width) + size_t(i)] = value;
    }
  }
  void glyph(const Bitmap& g, int x, int y) {
    for (int j = 0; j < g.height; ++j) {
      for (int i = 0; i < g.width; ++i) {
        // Paper pixels are painted too, because the canvas starts out in the grid shade; only the
        // gaps and unused areas keep it.
        fill((x + i) * kZoom, (y + j) * kZoom, kZoom, kZoom, g.pixel(i, j) ? kInk : kPaper);
      }
    }
  }
};

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putU32(out, uint32_t(data.size()));
  // The chunk checksum covers the type and the data but not the length, so the start is taken
  // after the length is written.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putU32(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

bool encodePng(const Canvas& c, std::vector<uint8_t>& png) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < c.height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = c.pixels.begin() + ptrdiff_t(y) * c.width;
    raw.insert(raw.end(), row, row + c.width);
  }
  // compressBound gives the worst case, which sizes the buffer. compress2 then sets packedSize to
  // the bytes it used, and the buffer is cut to that.
  uLongf packedSize = compressBound(uLong(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);
  const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.assign(signature, signature + 8);
  std::vector<uint8_t> header;
  putU32(header, uint32_t(c.width));
  putU32(header, uint32_t(c.height));
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grayscale, no interlace
  putChunk(png, "IHDR", header);
  putChunk(png, "IDAT", packed);
  putChunk(png, "IEND", {});
  return true;
}

}  // namespace

std::vector<uint8_t> previewPng(const std::vector<Bitmap>& glyphs) {
  const int cw = glyphs[0].width, ch = glyphs[0].height;
  const int gridRows = int(glyphs.size()) / kGridColumns;
  const int gridHeight = gridRows * (ch + kGap) + kGap;
  const int sampleRows = int(std::size(kOemSample) + std::size(kAnsiSample));
  Canvas c;
  // For 512 glyphs of 8x16 the width is (32 * 9 + 1) * 3 = 867. The grid is 16 * 17 + 1 = 273
  // high, and with one blank cell height and 12 sample lines the height is (273 + 16 + 192) * 3 =
  // 1443.
  c.width = (kGridColumns * (cw + kGap) + kGap) * kZoom;
  c.height = (gridHeight + ch + sampleRows * ch) * kZoom;
  c.pixels.assign(size_t(c.width) * size_t(c.height), kGrid);
  for (size_t g = 0; g < glyphs.size(); ++g) {
    const int col = int(g) % kGridColumns, row = int(g) / kGridColumns;
    c.glyph(glyphs[g], kGap + col * (cw + kGap), kGap + row * (ch + kGap));
  }
  int y = gridHeight + ch;
  const auto drawLine = [&](const char* text, int half) {
    // The cast matters where char is signed: \xC9 would otherwise be a negative index instead of
    // 201.
    for (int x = 0; text[x] != 0; ++x) c.glyph(glyphs[size_t(half + uint8_t(text[x]))], x * cw, y);
    y += ch;
  };
  for (const char* line : kOemSample) drawLine(line, 0);
  for (const char* line : kAnsiSample) drawLine(line, 256);

  std::vector<uint8_t> png;
  if (!encodePng(c, png)) png.clear();
  return png;
}

}  // namespace ovra::fontgen
