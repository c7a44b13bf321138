/*
 * Decodes a PNG held in memory with libpng and repacks its rows as a blue-first, 32-bit-aligned
 * bitmap to compare against. decodeWithLibpng pulls bytes through readFromSource, lets libpng fill
 * all rows, then has convertRow pack each one. An error inside libpng jumps back into
 * decodeWithLibpng, which returns a result with ok false. matchesReference reports the first
 * difference it finds and does not read ok, so callers check that first.
 */
#include "libpng_reference.h"

#include <png.h>

#include <cstring>

namespace ovra::images::test {
namespace {

struct Source {
  const std::string* file;
  size_t position;
};

void readFromSource(png_structp png, png_bytep out, png_size_t size) {
  Source* s = static_cast<Source*>(png_get_io_ptr(png));
  // png_error does not return: it jumps to the setjmp in decodeWithLibpng, so the copy below never
  // reads past the file.
  if (s->position + size > s->file->size()) png_error(png, "end of file");
  std::memcpy(out, s->file->data() + s->position, size);
  s->position += size;
}

// Sample `index` of a row; 16-bit samples give their high byte.
uint32_t sample(const uint8_t* row, uint64_t index, int depth) {
  // PNG stores 16-bit samples high byte first.
  if (depth == 16) return row[2 * index];
  if (depth == 8) return row[index];
  const uint64_t bit = index * depth;
  // The leftmost sample sits in the highest bits: at depth 2, sample 1 of 0xE4 is (0xE4 >> 4) & 3
  // = 2.
  return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
}

void convertRow(const uint8_t* row, uint32_t width, int colorType, int depth, uint32_t bitCount,
                uint8_t* out) {
  for (uint32_t x = 0; x < width; ++x) {
    switch (colorType) {
      case 0:
      case 3:
      case 4: {
        // Type 4 rows alternate gray and alpha, so 2 * x steps over the alpha.
        const uint32_t v = sample(row, colorType == 4 ? 2ull * x : x, depth);
        // Pixels are ORed in, so the row must start zeroed. At 4 bits, samples 3 and 2 shift by 4
        // and 0 and give 0x32.
        if (bitCount < 8) out[x * bitCount / 8] |= uint8_t(v << (8 - bitCount - x * bitCount % 8));
        else out[x] = uint8_t(v);
        break;
      }
      case 2:
      case 6: {
        const uint32_t n = colorType == 2 ? 3 : 4;
        uint8_t* p = out + size_t(x) * n;
        // PNG order is red, green, blue; samples 2 and 0 trade places here.
        p[0] = uint8_t(sample(row, n * x + 2, depth));
        p[1] = uint8_t(sample(row, n * x + 1, depth));
        p[2] = uint8_t(sample(row, n * x, depth));
        if (n == 4) p[3] = uint8_t(sample(row, n * x + 3, depth));
        break;
      }
    }
  }
}

}  // namespace

ReferenceBitmap decodeWithLibpng(const std::string& file) {
  ReferenceBitmap result;
  Source source{&file, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> image;
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return ReferenceBitmap{};
  }
  // Must precede png_read_info, which already reads chunks and checks their CRCs.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
  png_set_read_fn(png, &source, readFromSource);
  png_read_info(png, info);
  // A tRNS chunk libpng takes gives blue-green-red-alpha: libpng's own expansion (palette and
  // low-depth gray to 8 bits, tRNS to alpha, gray to red-green-blue).
  const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (keyed) {
    png_set_expand(png);
    png_set_gray_to_rgb(png);
  }
  png_set_interlace_handling(png);
  // Comes after the transformations are requested and before the getters, which then describe the
  // transformed rows: a gray image with tRNS reports color type 6.
  png_read_update_info(png, info);
  const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info), colorType = png_get_color_type(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  image.resize(rowBytes * height);
  rows.resize(height);
  // These pointers go into image, which must not be resized from here on.
  for (uint32_t y = 0; y < height; ++y) rows[y] = image.data() + y * rowBytes;
  png_read_image(png, rows.data());

  result.width = width;
  result.height = height;
  switch (colorType) {
    case 2: result.bitCount = 24; break;
    case 6: result.bitCount = 32; break;
    // Bitmaps have no 2-bit format, so depth 2 widens to 4; depth 16 keeps only high bytes.
    default: result.bitCount = depth == 2 ? 4 : depth == 16 ? 8 : uint32_t(depth); break;
  }
  if (colorType == 0 || colorType == 4) {
    // Sized by the PNG depth, not bitCount: depth 2 gives four entries, 0, 85, 170 and 255,
    // although its pixels take 4 bits.
    const uint32_t entries = 1u << (depth > 8 ? 8 : depth);
    for (uint32_t i = 0; i < entries; ++i) {
      const uint32_t level = i * 255 / (entries - 1);
      result.palette.push_back(level | level << 8 | level << 16);
    }
  } else if (colorType == 3) {
    png_colorp plte = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &plte, &count);
    // Entries that no index of this depth can reach are dropped.
    for (int i = 0; i < count && i < (1 << depth); ++i)
      result.palette.push_back(uint32_t(plte[i].blue) | uint32_t(plte[i].green) << 8 |
                               uint32_t(plte[i].red) << 16);
  }
  // Rounds up to whole 32-bit words: 2 pixels of 24 bits are 48 bits, so 8 bytes.
  const size_t stride = (size_t(width) * result.bitCount + 31) / 32 * 4;
  // The zeros serve both convertRow's ORs and the padding, which is compared too.
  result.bits.assign(stride * height, 0);
  for (uint32_t y = 0; y < height; ++y)
    convertRow(rows[y], width, colorType, depth, result.bitCount, result.bits.data() + y * stride);
  png_destroy_read_struct(&png, &info, nullptr);
  result.ok = true;
  return result;
}

::testing::AssertionResult matchesReference(const platform::FakeDibFactory::Bitmap& bitmap,
                                            const ReferenceBitmap& reference) {
  const platform::BitmapInfoHeader& h = bitmap.info.header;
  // A negative height marks top-down rows.
  if (h.size != 40 || h.planes != 1 || h.compression != 0 || h.width != int32_t(reference.width) ||
      h.height != -int32_t(reference.height) || h.bitCount != reference.bitCount)
    return ::testing::AssertionFailure() << "header " << h.width << " x " << h.height << " at "
                                         << h.bitCount << " bits";
  std::vector<uint32_t> palette;
  for (uint32_t i = 0; i < h.colorsUsed; ++i) {
    const platform::PaletteEntry& e = bitmap.info.palette[i];
    palette.push_back(uint32_t(e.blue) | uint32_t(e.green) << 8 | uint32_t(e.red) << 16);
  }
  if (palette != reference.palette) return ::testing::AssertionFailure() << "palette differs";
  // Equal sizes let the loop below index both buffers with one counter.
  if (bitmap.bits.size() != reference.bits.size()) return ::testing::AssertionFailure() << "size";
  for (size_t i = 0; i < bitmap.bits.size(); ++i)
    if (bitmap.bits[i] != reference.bits[i])
      return ::testing::AssertionFailure() << "first difference at byte " << i << ": "
                                           << int(bitmap.bits[i]) << " instead of "
                                           << int(reference.bits[i]);
  return ::testing::AssertionSuccess();
}

}  // namespace ovra::images::test
