/*
 * Rebuilds a filtered row by adding to each byte, modulo 256, a prediction from bytes already
 * restored to its left and in the row above.
 */
#include "viewer/images/png/png_filters.h"

#include <cstdlib>
#include <cstring>

namespace ovra::images {
namespace {

// The distances of a + b - c from a, b and c, simplified; ties prefer a, then b. For 10, 20, 12
// they are 8, 2 and 6, so b wins.
inline uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

}  // namespace

// One byte at a time, for any pixel size.
bool unfilterRowPortable(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                         uint32_t bpp) {
  const size_t first = bpp < size ? bpp : size;  // bytes of the first pixel: nothing to their left
  switch (filter) {
    case 0:
      std::memcpy(out, row, size);
      return true;
    case 1:
      std::memcpy(out, row, first);
      // Must run left to right, as it reads bytes restored earlier in this loop.
      for (size_t i = first; i < size; ++i) out[i] = uint8_t(row[i] + out[i - bpp]);
      return true;
    case 2:
      for (size_t i = 0; i < size; ++i) out[i] = uint8_t(row[i] + prior[i]);
      return true;
    case 3:
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(row[i] + (prior[i] >> 1));
      // The sum is an int, so its ninth bit survives until the halving.
      for (size_t i = first; i < size; ++i) out[i] = uint8_t(row[i] + ((out[i - bpp] + prior[i]) >> 1));
      return true;
    case 4:
      // With left and upper-left taken as zero, Paeth always picks the byte above.
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(row[i] + prior[i]);
      for (size_t i = first; i < size; ++i)
        out[i] = uint8_t(row[i] + paeth(out[i - bpp], prior[i], prior[i - bpp]));
      return true;
  }
  return false;
}

}  // namespace ovra::images
