/*
 * Checks decidePictureFormat with a table of opening bytes, each paired with an extension that may
 * contradict them. Every row must give the expected four-character label and decoder.
 */
#include "viewer/images/picture_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ovra::images {
namespace {

// Takes ints so that character literals and values such as 0xFF can be mixed; the iterator pair
// converts each to a byte.
std::vector<uint8_t> bytes(std::initializer_list<int> list) { return {list.begin(), list.end()}; }

// A BMP file's first 29 bytes with the given pixel-data offset and bit count.
std::vector<uint8_t> bmp(uint8_t dataOffset, uint8_t bitCount) {
  // Ends at the low byte of the bit count, offset 28; both values fit in one byte, so the high
  // bytes stay 0.
  std::vector<uint8_t> b(29, 0);
  b[0] = 'B';
  b[1] = 'M';
  b[10] = dataOffset;
  b[28] = bitCount;
  return b;
}

TEST(PictureFormat, DecidedFromTheFirstBytesNotTheName) {
  // The extension matters for 0, 0, 2, 0: "TGA" selects the TGA decoder, "CUR" and "BMP" give a
  // cursor. Unrecognized bytes fall to TGA even when named JPG. DirectBmp needs both offset 54 and
  // 32 bits; changing either gives System.
  const struct {
    std::vector<uint8_t> start;
    const char* extension;
    const char* label;
    PictureDecoder decoder;
  } cases[] = {
      {bytes({0xFF, 0xD8, 0xFF, 0xE0}), "GIF", "JPG ", PictureDecoder::System},
      {bytes({0x89, 'P', 'N', 'G', 0x0D}), "JPG", "PNG ", PictureDecoder::Png},
      {bytes({'G', 'I', 'F', '8', '9'}), "BMP", "GIF ", PictureDecoder::System},
      {bytes({0, 0, 1, 0, 1}), "ICO", "ICO ", PictureDecoder::System},
      {bytes({0, 0, 2, 0, 1}), "TGA", "TGA ", PictureDecoder::Tga},
      {bytes({0, 0, 2, 0, 1}), "CUR", "CUR ", PictureDecoder::System},
      {bytes({0, 0, 2, 0, 1}), "BMP", "CUR ", PictureDecoder::System},
      {bytes({1, 0, 0, 0, 0x6C}), "EMF", "EMF ", PictureDecoder::System},
      {bytes({0xD7, 0xCD, 0xC6, 0x9A}), "WMF", "WMF ", PictureDecoder::System},
      {bmp(54, 32), "BMP", "BMP ", PictureDecoder::DirectBmp},
      {bmp(54, 24), "BMP", "BMP ", PictureDecoder::System},
      {bmp(66, 32), "BMP", "BMP ", PictureDecoder::System},
      {bytes({'B', 'M', 0x36}), "BMP", "BMP ", PictureDecoder::System},  // too short to tell
      {bytes({0, 0, 3, 0}), "TGA", "TGA ", PictureDecoder::Tga},
      {bytes({0xFF, 0xD8}), "JPG", "TGA ", PictureDecoder::Tga},
      {bytes({}), "PNG", "TGA ", PictureDecoder::Tga},
  };
  for (const auto& c : cases) {
    // The empty row passes size 0 and possibly a null pointer.
    const PictureFormat f = decidePictureFormat(c.start.data(), c.start.size(), c.extension);
    EXPECT_STREQ(f.label, c.label) << c.label << " as ." << c.extension;
    EXPECT_EQ(f.decoder, c.decoder) << c.label << " as ." << c.extension;
  }
}

}  // namespace
}  // namespace ovra::images
