#include "common/crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <vector>

namespace {

uint32_t zlibCrc(const uint8_t* p, size_t n) { return uint32_t(::crc32(0, p, uInt(n))); }

TEST(Crc32, CheckValueOfTheNineDigits) {
  EXPECT_EQ(ovra::crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ovra::crc32("", 0), 0u);
}

// Every length up to a few folding blocks, at every alignment of a 16-byte lane, and a few large
// sizes: each path (bytes, slices, folding and its tails) against zlib.
TEST(Crc32, MatchesZlibOnRandomDataOfManyLengthsAndAlignments) {
  std::mt19937 random(20261215);
  std::vector<uint8_t> data(1 << 20);
  for (auto& b : data) b = uint8_t(random());
  std::vector<size_t> lengths;
  for (size_t n = 0; n <= 600; ++n) lengths.push_back(n);
  for (size_t n : {1023u, 4096u, 65537u, 1000003u}) lengths.push_back(n);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n : lengths) {
      if (offset + n > data.size()) continue;
      ASSERT_EQ(ovra::crc32(&data[offset], n), zlibCrc(&data[offset], n))
          << "length " << n << " offset " << offset;
    }
}

TEST(Crc32, ChunkedUpdatesEqualOneCall) {
  std::vector<uint8_t> data(100000);
  std::mt19937 random(7);
  for (auto& b : data) b = uint8_t(random());
  for (size_t chunk : {1u, 15u, 64u, 4096u, 33333u}) {
    uint32_t crc = 0;
    for (size_t at = 0; at < data.size(); at += chunk)
      crc = ovra::crc32Update(crc, &data[at], std::min(chunk, data.size() - at));
    EXPECT_EQ(crc, zlibCrc(data.data(), data.size())) << "chunk " << chunk;
  }
}

}  // namespace
