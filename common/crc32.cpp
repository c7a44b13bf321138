#include "common/crc32.h"

#include <array>
#include <cstring>

#include "common/byte_reader.h"
#include "common/crc32_kernels.h"

namespace ovra {
namespace {

constexpr uint32_t kPolynomial = 0xEDB88320u;
constexpr size_t kSlices = 16;

// kTables[0] is the usual byte-at-a-time table; kTables[k][b] advances the CRC of byte b over k
// further zero bytes, so sixteen lookups process sixteen bytes at once ("slicing by 16").
using Tables = std::array<std::array<uint32_t, 256>, kSlices>;

constexpr Tables makeTables() {
  Tables t{};
  for (uint32_t b = 0; b < 256; ++b) {
    uint32_t c = b;
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? (c >> 1) ^ kPolynomial : c >> 1;
    t[0][b] = c;
  }
  for (size_t k = 1; k < kSlices; ++k)
    for (uint32_t b = 0; b < 256; ++b) t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFF];
  return t;
}

constexpr Tables kTables = makeTables();

uint32_t updateBytes(uint32_t reg, const uint8_t* p, size_t n) {
  while (n--) reg = (reg >> 8) ^ kTables[0][(reg ^ *p++) & 0xFF];
  return reg;
}

}  // namespace

namespace detail {

uint32_t crc32Table(uint32_t reg, const uint8_t* p, size_t n) {
  for (; n >= kSlices; n -= kSlices, p += kSlices) {
    const uint32_t a = loadLe32(p) ^ reg;
    const uint32_t b = loadLe32(p + 4);
    const uint32_t c = loadLe32(p + 8);
    const uint32_t d = loadLe32(p + 12);
    reg = kTables[15][a & 0xFF] ^ kTables[14][(a >> 8) & 0xFF] ^ kTables[13][(a >> 16) & 0xFF] ^
          kTables[12][a >> 24] ^ kTables[11][b & 0xFF] ^ kTables[10][(b >> 8) & 0xFF] ^
          kTables[9][(b >> 16) & 0xFF] ^ kTables[8][b >> 24] ^ kTables[7][c & 0xFF] ^
          kTables[6][(c >> 8) & 0xFF] ^ kTables[5][(c >> 16) & 0xFF] ^ kTables[4][c >> 24] ^
          kTables[3][d & 0xFF] ^ kTables[2][(d >> 8) & 0xFF] ^ kTables[1][(d >> 16) & 0xFF] ^
          kTables[0][d >> 24];
  }
  return updateBytes(reg, p, n);
}

}  // namespace detail

// The kernel is chosen once, at the first call: the fastest of kernelFeatures() (in the sanitizer
// tree, OVRA_PORTABLE_CRC keeps the portable table, so its runs cover that form).
uint32_t crc32Update(uint32_t crc, const void* data, size_t size) {
#if defined(OVRA_PORTABLE_CRC)
  static const detail::Crc32Update update = detail::crc32Table;
#else
  static const detail::Crc32Update update = detail::crc32Kernels(kernelFeatures()).back().update;
#endif
  return ~update(~crc, static_cast<const uint8_t*>(data), size);
}

}  // namespace ovra
