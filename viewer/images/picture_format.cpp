/*
 * Matches the first bytes against a table of fixed signatures, then settles the two starts that
 * need a closer look, and returns a label with the decoder to use. It reads nothing but the bytes
 * given, and the chosen decoder still has to validate the file itself.
 */
#include "viewer/images/picture_format.h"

#include <cstring>

#include "common/byte_reader.h"

namespace ovra::images {
namespace {

struct Signature {
  uint8_t bytes[4];
  uint8_t length;
  PictureFormat format;
};

// Checked in order; the TGA/cursor and BMP signatures need more than their bytes (below).
constexpr Signature kSignatures[] = {
    {{0xFF, 0xD8, 0xFF, 0x00}, 3, {"JPG ", PictureDecoder::System}},
    {{0x89, 0x50, 0x4E, 0x47}, 4, {"PNG ", PictureDecoder::Png}},
    {{'G', 'I', 'F', '8'}, 4, {"GIF ", PictureDecoder::System}},
    {{0x00, 0x00, 0x01, 0x00}, 4, {"ICO ", PictureDecoder::System}},
    {{0x01, 0x00, 0x00, 0x00}, 4, {"EMF ", PictureDecoder::System}},
    {{0xD7, 0xCD, 0xC6, 0x9A}, 4, {"WMF ", PictureDecoder::System}},
};
constexpr uint8_t kCursorOrTga[4] = {0x00, 0x00, 0x02, 0x00};

constexpr size_t kBmpDataOffsetAt = 10;
constexpr size_t kBmpBitCountAt = 28;
constexpr uint32_t kBmpDirectDataOffset = 54;  // file header and a 40-byte info header, no masks

bool startsWith(const uint8_t* bytes, size_t size, const uint8_t* prefix, size_t length) {
  // The length is tested first, so a file shorter than the signature is never read past its end.
  return size >= length && std::memcmp(bytes, prefix, length) == 0;
}

}  // namespace

PictureFormat decidePictureFormat(const uint8_t* bytes, size_t size, std::string_view extension) {
  for (const Signature& s : kSignatures)
    if (startsWith(bytes, size, s.bytes, s.length)) return s.format;
  if (startsWith(bytes, size, kCursorOrTga, 4))
    return extension == "TGA" ? PictureFormat{"TGA ", PictureDecoder::Tga}
                              : PictureFormat{"CUR ", PictureDecoder::System};
  if (startsWith(bytes, size, reinterpret_cast<const uint8_t*>("BM"), 2)) {
    // Having more than 28 bytes covers both reads, the offset at 10 to 13 and the bit count's low
    // byte at 28.
    const bool direct = size > kBmpBitCountAt && loadLe32(bytes + kBmpDataOffsetAt) == kBmpDirectDataOffset &&
                        bytes[kBmpBitCountAt] == 32;
    return {"BMP ", direct ? PictureDecoder::DirectBmp : PictureDecoder::System};
  }
  // TGA has no signature of its own to test here, so whatever is left, even an empty file, goes to
  // its decoder.
  return {"TGA ", PictureDecoder::Tga};
}

}  // namespace ovra::images
